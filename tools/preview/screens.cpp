#include "preview/screens.h"

#include <cctype>

#include "game/game.h"
#include "harness.h"
#include "hiscore/hall_of_fame_screen.h"
#include "hiscore/hiscore.h"
#include "platform/screen_tag.h"
#include "rules/keys.h"
#include "scripted_player.h"
#include "shell/title_menu.h"

namespace preview {

namespace {
// The game the pictures show: where the random sequence starts, and the
// frame of it shown as "a game in full swing".
constexpr unsigned kGameSeed = 7;
constexpr int kGameFrame = 700;
// After that frame the player stops dodging, so that the bombs end the game;
// should they not, Esc ends it here.
constexpr int kLastFrame = 20000;
// The game-over picture: the text wait, then three torch frames.
constexpr int kGameOverWaits = 4;
constexpr const char* kName = "Katka";

int scancode_of(char c) {
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'z' ? KEY_A + (lower - 'a') : KEY_SPACE;
}
}  // namespace

void title_pictures(const Save& save) {
    struct Shot {
        const char* name;
        int frame;
        bool hall_of_fame;
    };
    for (const Shot& shot : {Shot{"title", 100, false}, Shot{"title_hall_of_fame", 8, true}}) {
        harness::reset();
        int waits = 0;
        // The menu waits before it draws: its wait k + 1 finds frame k shown.
        harness::on_wait = [&](int) {
            if (current_screen() != Screen::title_menu) return;
            ++waits;
            if (shot.hall_of_fame && waits == 3) harness::hold(KEY_DOWN);  // read in frame 3
            if (waits == shot.frame + 1) {
                save(shot.name);
                harness::stop();
            }
        };
        harness::run(title_menu);
    }
}

void hall_of_fame_picture(const Save& save) {
    harness::reset();
    harness::on_wait = [&](int) {
        if (current_screen() != Screen::hall_of_fame) return;
        save("hall_of_fame");
        harness::stop();
    };
    harness::run([] { show_hall_of_fame(hall_of_fame); });
}

void game_pictures(const Save& save) {
    harness::reset();
    harness::place_random(kGameSeed);
    int frame = 0;
    int game_over_waits = 0;
    harness::PlayerOptions careful, careless;
    careless.careless_per_1000 = 1000;
    harness::on_wait = [&](int) {
        switch (current_screen()) {
        case Screen::game:
            if (frame == kGameFrame) save("game");
            harness::scripted_player(frame, frame < kGameFrame ? careful : careless);
            if (++frame >= kLastFrame) harness::hold(kGameKeyEnd);
            break;
        case Screen::game_over:
            if (++game_over_waits == kGameOverWaits) {
                save("game_over");
                harness::press(KEY_SPACE, ' ');
            }
            break;
        case Screen::hall_of_fame:  // the table with the new name: shown alone
            harness::stop();
            break;
        default: break;
        }
    };
    // The name is typed a key at a time, each when the entry waits for one.
    size_t typed = 0;
    harness::on_tick = [&](long) {
        if (current_screen() != Screen::name_entry || harness::keys_waiting() > 0) return;
        if (kName[typed]) {
            harness::press(scancode_of(kName[typed]), kName[typed]);
            ++typed;
        } else {
            save("name_entry");
            harness::press(KEY_ENTER, '\r');
        }
    };
    harness::run(play_game);
}

}  // namespace preview
