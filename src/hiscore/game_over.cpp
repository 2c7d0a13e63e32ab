#include "hiscore/game_over.h"

#include <array>

#include "platform/allegro312.h"
#include "platform/screen_tag.h"
#include "platform/time/quit_request.h"
#include "rules/timing.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

const char* const game_over_credits[4] = {
    "Z-Team",
    "www.zentrok.example",
    "z-team@example.org",
    "zentrok@example.net",
};

namespace {

struct CENTRED_TEXT {
    const char* text;
    bool big;
    int centre_x, y, colour;
};
// The second "HAHA !" covers the first but for a copy 4 right, 2 down.
constexpr const char* kHaha = "HAHA !";
const std::array<CENTRED_TEXT, 6> kTexts = {{
    {kHaha, true, 160, 40, 214},
    {kHaha, true, 156, 38, 40},
    {game_over_credits[0], false, 160, 90, 11},
    {game_over_credits[1], false, 160, 110, 10},
    {game_over_credits[2], false, 160, 130, 14},
    {game_over_credits[3], false, 160, 150, 14},
}};

constexpr int kTextTicks = 150;                 // counted from the game's last frame
constexpr int kTorchTicks = kGameOverKeyTicks;  // each torch frame
constexpr int kTorchFrames = 3;
constexpr int kLeftTorchX = 20;
constexpr int kRightTorchX = 290;
constexpr int kTorchY = 50;

void show_game_over()
{
    for (const CENTRED_TEXT& t : kTexts)
        textout_centre(screen, t.big ? font_big : font_small, t.text, t.centre_x, t.y, t.colour);
    play_sound_effect(snd_theend);
    wait_ticks_and_reset(kTextTicks);

    // From here the back buffer carries the texts, so the torch frames need
    // not draw them again.
    blit(screen, draw_target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    clear_keybuf();

    int frame = 0;
    bool key_seen = false;
    do {
        draw_sprite(draw_target, img_fakla[frame], kLeftTorchX, kTorchY);
        draw_sprite(draw_target, img_fakla[frame], kRightTorchX, kTorchY);
        frame = (frame + 1) % kTorchFrames;
        blit(draw_target, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        // Only looked at, not read: the key is left for the next screen.
        if (keypressed()) key_seen = true;
        wait_ticks_and_reset(kTorchTicks);
    } while (!key_seen);
}
}  // namespace

void game_over_screen()
{
    ScreenScope running(Screen::game_over);
    // After a request to quit the screen ends at once; the request stays
    // pending for the name entry and the shutdown.
    if (quit_requested()) return;
    try {
        show_game_over();
    } catch (const QuitRequest&) {}
}
