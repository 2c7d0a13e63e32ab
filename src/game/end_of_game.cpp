#include "game/end_of_game.h"

#include "game/game.h"
#include "hiscore/hall_of_fame_screen.h"
#include "hiscore/hiscore.h"
#include "platform/files/user_files.h"
#include "platform/replay/replay_session.h"
#include "platform/time/quit_request.h"
#include "rules/name_entry.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"

namespace {
constexpr int kNameX = 100;
constexpr int kNameY = 80;
constexpr int kNameColour = 10;
constexpr int kFadeSpeed = 4;

// The prompt goes into the back buffer only; the name entry's first pass
// shows it.
void draw_name_prompt()
{
    blit(img_score, draw_target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    textprintf(draw_target, font_small, 130, 20, 14, "Hi-Score");
    // A dark copy one pixel up and left of the bright one.
    textprintf(draw_target, font_small, 89, 49, 211, "Enter your name");
    textprintf(draw_target, font_small, 90, 50, 12, "Enter your name");
}
}  // namespace

void end_of_game()
{
    // A game watched again is the recording's, not the player's: it never
    // enters the table, however its playback ends.
    if (!replay_playing() && hiscore_qualifies(hall_of_fame, score)) {
        char name[kNameLength + 1] = {};
        if (!quit_requested()) {
            draw_name_prompt();
            play_sound_effect(snd_hiscore);
        }
        // Ends at once after a request to quit, with the name typed so far.
        enter_name(kNameX, kNameY, kNameColour, name, kNameLength);
        hiscore_insert(hall_of_fame, name, score, hit_ratio());
        // On the disk at once: a kill or a crash later loses nothing entered.
        hiscore_save(hall_of_fame, score_file_path(score_file_name).c_str());
        throw_if_quit_requested();
        show_hall_of_fame(hall_of_fame);
    }
    throw_if_quit_requested();
    fade_out(kFadeSpeed);
}
