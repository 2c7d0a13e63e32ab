#include "shell/title_menu.h"

#include "game/game.h"
#include "hiscore/hall_of_fame_draw.h"
#include "hiscore/hall_of_fame_screen.h"
#include "hiscore/hiscore.h"
#include "options/options_screen.h"
#include "platform/allegro312.h"
#include "platform/screen_tag.h"
#include "shell/menu_animation.h"
#include "shell/menu_layout.h"
#include "shell/replays.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"
#include "rules/keys.h"

namespace {
constexpr int kAfterGameTicks = 40;  // counted from the game's last reset
constexpr int kFadeSpeed = 4;
constexpr int kMenuSong = 0;

void draw_menu(int selection, float c)
{
    const MENU_ANIMATION a = menu_animation(c);
    blit(img_intro, draw_target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    move_placed_sprite(title_logo, a.logo_x, a.logo_y);
    for (int i = 0; i < int(kMenuItems.size()); ++i) {
        const MENU_ITEM& item = kMenuItems[i];
        if (i == selection) {
            textout(draw_target, font_big, item.selected_text, a.selected_x, item.text_y,
                    kMenuSelectedColour);
            rotate_sprite(draw_target, img_hviezda, kMenuCursorX, item.cursor_y, a.cursor_angle);
        } else {
            textout(draw_target, font_big, item.text, a.other_x, item.text_y, kMenuOtherColour);
        }
    }
    // A game whose replay could not be written has just ended here.
    draw_save_problem(replay_save_problem());
}
}  // namespace

void title_menu()
{
    ScreenScope running(Screen::title_menu);
    int selection = kMenuGame;
    float frame_counter = 0.0f;  // never reset: the animation goes on after a game
    bool start = true;           // start the song and fade in after the next picture
    bool quit = false;

    do {
        wait_ticks_and_reset(kMenuFrameTicks);
        frame_counter += 1.0f;
        draw_menu(selection, frame_counter);
        blit(draw_target, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        if (start) {
            play_midi(songs[kMenuSong], 1);
            start = false;
            fade_in(game_pal, kFadeSpeed);
        }

        // Every test reads key[] afresh: a screen called by an earlier test
        // may have released the keys.
        if (key[KEY_ENTER]) {
            play_sound_effect(snd_vyber);
            if (selection == kMenuHallOfFame) show_hall_of_fame(hall_of_fame);
            if (selection == kMenuQuit) quit = true;
        }
        if (key[KEY_ENTER] && selection == kMenuGame) {
            // The Enter stays in the key buffer: the game's key tests are
            // live from its first frame because of it.
            stop_midi();
            play_game();
            wait_ticks_and_reset(kAfterGameTicks);
            start = true;
        }
        if (key[KEY_TAB]) show_hall_of_fame(hall_of_fame);
        // The options screen, over the menu: it gives the menu's picture
        // back, faded in, and releases every key.
        if (key[kOptionsKeys[0]] || key[kOptionsKeys[1]]) show_options();
        if ((key[KEY_UP] || key[KEY_LEFT]) && selection > kMenuGame) {
            --selection;
            play_sound_effect(snd_posuv);
        }
        if ((key[KEY_DOWN] || key[KEY_RIGHT]) && selection < kMenuQuit) {
            ++selection;
            play_sound_effect(snd_posuv);
        }
        if (key[KEY_ESC]) quit = true;
        // Releasing every key state here makes a key act once per press; a
        // held key acts again only on the keyboard's own auto-repeat.
        if (keypressed()) clear_keybuf();
    } while (!quit);

    fade_out(kFadeSpeed);
}
