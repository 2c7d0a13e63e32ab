// Plays the title menu as a player would: keys scripted per menu frame, the
// hall of fame answered with a key once its wait is over, a game (when one is
// started) ended with Esc and a key on its game-over screen.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screen_test.h"

namespace screen_test {

// The item whose word is drawn in the selected colour on the screen, or -1
// when none is (another screen covers the menu) or more than one is.
int selected_on_screen();

// The menu's picture as the test expects it from the items' positions and
// colours, for one selection and one frame's animation values.
Bitmap expected_menu(int selection, int logo_x, int logo_y, int selected_x, int other_x, int angle);

struct MenuTest : ScreenTest {
    // Run when menu frame k (from 1) begins its wait, before its key tests.
    std::map<int, std::function<void()>> at_frame;
    // Run at each machine call, after it is logged.
    std::function<void(const std::string&)> on_call;
    // Run in the wait of the game-over screen's first torch frame: the key
    // that ends that screen.
    std::function<void()> torch_key = [] { harness::press(KEY_SPACE, ' '); };

    int frames = 0;          // menu frames begun
    std::vector<int> shown;  // the selection each menu frame's picture shows
    int halls_of_fame = 0;   // hall-of-fame screens shown from the menu
    int game_overs = 0;      // game-over screens shown by games
    bool in_game = false;
    // Machine calls and waits in order: "play_midi", "wait 40", "hall of fame"...
    std::vector<std::string> calls;

    // Runs title_menu to its end (or to a stop() of the script); true when
    // it returned by itself.
    bool run_menu(int max_frames = 40);
    void hold_in_frame(int frame, std::vector<int> keys);
    int sounds_before(size_t call_index) const;
};

}  // namespace screen_test
