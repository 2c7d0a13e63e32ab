#include "hiscore/hall_of_fame_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/allegro312.h"
#include "platform/screen_tag.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace {

struct PLACED_TEXT {
    const char* text;
    int x, y, colour;
};
constexpr std::array<PLACED_TEXT, 4> kHeadings = {{
    {"Hi-Score", 120, 0, 15},
    {"Name", 10, 20, 14},
    {"Score", 150, 20, 11},
    {"Kill ratio", 230, 20, 12},
}};

constexpr int kFirstRowY = 40;
constexpr int kRowStep = 15;
constexpr int kNameX = 10;
constexpr int kScoreX = 160;
constexpr int kRatioX = 240;
// Row 0's colours; each lower row takes the palette entry below.
constexpr int kNameColour = 64;
constexpr int kScoreColour = 63;
constexpr int kRatioColour = 62;
constexpr int kShadowOffset = 2;
constexpr int kShadowColour = 0;

constexpr int kShowTicks = 150;    // the least time the table stays up
constexpr int kClosingTicks = 50;  // the pause after the key

constexpr char kAnonymous[] = "Anonymous";

void draw_row(const HISCORE& entry, int x_offset, int y, int name_colour, int score_colour,
              int ratio_colour)
{
    // A name is drawn as it is: it comes from the player or from the file,
    // whose field may lack its zero byte.
    textout(draw_target, font_small, hiscore_name(entry).data(), kNameX + x_offset, y, name_colour);
    textprintf(draw_target, font_small, kScoreX + x_offset, y, score_colour, "%d", entry.score);
    textprintf(draw_target, font_small, kRatioX + x_offset, y, ratio_colour, "%d %c", entry.ratio, '%');
}
}  // namespace

void show_hall_of_fame(const HISCORE* table)
{
    ScreenScope running(Screen::hall_of_fame);
    blit(img_score, draw_target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    for (const PLACED_TEXT& t : kHeadings) textout(draw_target, font_small, t.text, t.x, t.y, t.colour);
    for (int i = 0; i < kHiscoreEntries; ++i) {
        const int y = kFirstRowY + kRowStep * i;
        draw_row(table[i], kShadowOffset, y + kShadowOffset, kShadowColour, kShadowColour, kShadowColour);
        draw_row(table[i], 0, y, kNameColour - i, kScoreColour - i, kRatioColour - i);
    }
    blit(draw_target, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);

    wait_ticks(kShowTicks);
    clear_keybuf();
    readkey();
    play_sound_effect(snd_vyber);
    reset_and_wait_ticks(kClosingTicks);
    clear_keybuf();
}

void enter_name(int x, int y, int colour, char* name, int max_len)
{
    ScreenScope running(Screen::name_entry);
    clear_keybuf();
    int length = 0;
    name[length] = 0;

    for (;;) {
        // The back buffer holds the background: copying it erases the last
        // pass's name and cursor.
        blit(draw_target, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        textout(screen, font_small, name, x, y, colour);
        textout(screen, font_small, "<", x + text_length(font_small, name), y, colour);

        const int k = readkey();
        play_sound_effect(snd_posuv);
        const int scancode = k >> 8;
        if (scancode == KEY_BACKSPACE) {
            if (length > 0) name[--length] = 0;
        } else if (scancode == KEY_ESC) {
            // Bounded by max_len like typing, so the buffer is never overrun.
            const size_t n = std::min(std::strlen(kAnonymous), size_t(std::max(max_len, 0)));
            std::memcpy(name, kAnonymous, n);
            name[n] = 0;
            break;
        } else if (scancode == KEY_ENTER) {
            break;
        } else if (length < max_len) {
            // Keys without a character store their zero byte too: it takes a
            // place and ends the name where it stands.
            name[length++] = char(k & 0xFF);
            name[length] = 0;
        }
    }
    play_sound_effect(snd_vyber);
}
