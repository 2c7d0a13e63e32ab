#include "hiscore/hall_of_fame_screen.h"

#include "hiscore/hall_of_fame_draw.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/allegro312.h"
#include "platform/screen_tag.h"
#include "platform/time/quit_request.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace {

constexpr int kShowTicks = 150;    // the least time the table stays up
constexpr int kClosingTicks = 50;  // the pause after the key

constexpr char kAnonymous[] = "Anonymous";

// Bounded by max_len like typing, so the buffer is never overrun.
void copy_anonymous(char* name, int max_len)
{
    const size_t n = std::min(std::strlen(kAnonymous), size_t(std::max(max_len, 0)));
    std::memcpy(name, kAnonymous, n);
    name[n] = 0;
}

}  // namespace

void show_hall_of_fame(const HISCORE* table)
{
    ScreenScope running(Screen::hall_of_fame);
    draw_hall_of_fame(table);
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
    if (quit_requested()) {
        copy_anonymous(name, max_len);
        return;
    }
    clear_keybuf();
    int length = 0;
    name[length] = 0;

    for (;;) {
        // The back buffer holds the background: copying it erases the last
        // pass's name and cursor.
        blit(draw_target, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        textout(screen, font_small, name, x, y, colour);
        textout(screen, font_small, "<", x + text_length(font_small, name), y, colour);

        int k = 0;
        try {
            k = readkey();
        } catch (const QuitRequest&) {
            // A request to quit ends the entry with what was typed so far.
            if (name[0] == 0) copy_anonymous(name, max_len);
            return;
        }
        play_sound_effect(snd_posuv);
        const int scancode = k >> 8;
        if (scancode == KEY_BACKSPACE) {
            if (length > 0) name[--length] = 0;
        } else if (scancode == KEY_ESC) {
            copy_anonymous(name, max_len);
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
