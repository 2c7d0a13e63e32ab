// What the game tests share: a fresh harness with stand-in images, and the
// few facts about a frame's random draws that the scripts lean on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/alien.h"
#include "game/base_and_rocket.h"
#include "game/bonuses.h"
#include "game/game.h"
#include "game/stars.h"
#include "game_replay.h"
#include "harness.h"
#include "hiscore/hiscore.h"
#include "shell/resources.h"
#include "shell/screen_size.h"

namespace game_test {

// Stand-in colours (harness::load_stub_resources): each image a filled box.
constexpr int kBaseColour = 110;                 // 44x20
constexpr int kReadyRocketColour = 111;          // 5x24
constexpr int kRocketColour = 112;               // 5x24
constexpr int kAlienColour = 113;                // 50x35
constexpr int kBombColour = 114;                 // 15x20
constexpr int kStarColour[3] = {115, 116, 117};  // 3x3, 5x5, 7x7
constexpr int kFireColour = 119;                 // 30x30
constexpr int kHealColour = 123;                 // 20x20
constexpr int kCoinColour = 124;                 // 10x10

// The start of a game draws 20 numbers for the stars (x, then y, for each)
// and then the alien's height.
constexpr long kStarDraws = 20;
constexpr long kAlienHeightDraw = 20;
constexpr long kStartDraws = 21;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts star i at (x, y) at the start of the game (before its first move).
    static void place_star(int i, long x, long y);
    // Puts every star at the top, so that none leaves the screen (and draws)
    // for 199 frames, and spreads them out: star i at x 20 + 30i.
    static void calm_stars();
    static void set_alien_height(long y);
    // The next frame's bomb roll, for a frame that draws only the discarded
    // number and the roll (no star replaced, no pass ended, no hit, no heal,
    // no song to start).
    static void set_next_roll(bool bomb);
    // Holds F1 (255 lives in every frame), so that stray bombs cannot end a
    // test's game; it also puts the keypress that makes the keys live.
    static void keep_alive();
};

// The status line as the rules give it: "Score : <n>" in white (15) at x 1,
// "Lifes: <n>" in light cyan (11) at x 126, "Ratio: <n> %" in light red (12)
// at x 210, all in the small font on row 0. The three texts are passed as
// the player reads them; each is drawn where the rules place it and
// compared colour by colour with the screen's top rows: empty when it
// matches, else what differs.
std::string status_line_difference(const char* score_text, const char* lives_text,
                                   const char* ratio_text);

// The lowest row (below the status line) of the given colour in column x of
// the screen, or -1.
int lowest_row(int colour, int x);
// Whether the screen holds the colour anywhere.
bool screen_has(int colour);

}  // namespace game_test
