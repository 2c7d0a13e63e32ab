// The game's constants that the player's-figures benchmark needs to see a
// key's effect on the screen, printed as JSON: where the base is and how far
// a key moves it, where the menu's items are and the selected one's colour,
// the picture's size and the frame timer's rate.
#include <cstdio>

#include "game/base_and_rocket.h"
#include "platform/internal/display/palette_fade.h"
#include "rules/timing.h"
#include "shell/menu_layout.h"
#include "shell/screen_size.h"

int main()
{
    std::printf("{\"screen_w\": %d, \"screen_h\": %d, \"base_y\": %d, \"base_step\": %d, ",
                kScreenWidth, kScreenHeight, int(kBaseY), int(kBaseStep));
    std::printf("\"menu_text_y\": [");
    for (size_t i = 0; i < kMenuItems.size(); ++i)
        std::printf("%s%d", i ? ", " : "", kMenuItems[i].text_y);
    std::printf("], \"menu_selected_colour\": %d, \"tick_hz\": %.6f, \"game_frame_ticks\": %d, ",
                kMenuSelectedColour, kTickHz, int(kGameFrameTicks));
    std::printf("\"menu_frame_ticks\": %d, \"retrace_ns\": %lld}\n", kMenuFrameTicks,
                static_cast<long long>(kRetraceNs));
    return 0;
}
