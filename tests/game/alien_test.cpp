// The alien's passes, its bombs and the explosion.
#include <vector>

#include "game_fixture.h"

using namespace game_test;

// What the callback does at f shows in frame f + 1, so the draws for the passes that begin in
// frames 48 and 104 are set at 47 and 103.
TEST_F(GameTest, AlienPassesAndTheirRandomDraws)
{
    calm_stars();
    keep_alive();
    // Pass 2 enters from the left at height 77, pass 3 from the right at 12.
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            long next = harness::random_draws();  // no song step is due after frame 0
            if (f == 47) {
                // Draw `next` is the one the frame discards, so the height is `next` + 1 and the
                // side `next` + 2. Here 3 brings the ship in from the left and 8 from the right.
                harness::set_draw(next + 1, 77);
                harness::set_draw(next + 2, 3);
            }
            if (f == 103) {
                harness::set_draw(next + 1, 12);
                harness::set_draw(next + 2, 8);
            }
        },
        162);

    // A position that ends a pass is not seen, because the new pass starts in the same frame:
    // frame 47 shows 336, and frame 48 shows -50 instead of 343. The three loops fill frames 0 to
    // 47, 48 to 103 and 104 to 159.
    std::vector<int> want_x;
    for (int k = 0; k <= 47; ++k) want_x.push_back(7 * (k + 1));  // ends at 343 in frame 48
    for (int k = 0; k < 56; ++k) want_x.push_back(-50 + 7 * k);   // 56 moves to 342
    for (int k = 0; k < 56; ++k) want_x.push_back(340 - 7 * k);   // 56 moves to -52
    // The third new pass has no draws set, so its x is compared with itself. The entry is there to
    // extend the loop to frame 160 for the launch and draw counts.
    want_x.push_back(r.frames[160].state.alien_x);
    for (size_t f = 0; f < want_x.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const auto& s = r.frames[f].state;
        EXPECT_EQ(s.alien_x, want_x[f]);
        EXPECT_EQ(s.aliens_launched, f < 48 ? 0.0f : f < 104 ? 1.0f : f < 160 ? 2.0f : 3.0f);
        // Where the test does not fix a value, the recorded one stands in as its own expectation:
        // here the direction in frame 160, below the height in that frame.
        EXPECT_EQ(s.alien_dir, f < 104 ? 1 : f < 160 ? -1 : s.alien_dir);
        EXPECT_EQ(s.alien_y, f < 48    ? r.start.state.alien_y
                             : f < 104 ? 77
                             : f < 160 ? 12
                                       : s.alien_y);
        // The discarded draw and the roll; a new pass adds its height and
        // side. (Frame 1's count also holds frame 0's song step.)
        if (f > 1) {
            bool new_pass = f == 48 || f == 104 || f == 160;
            EXPECT_EQ(r.frames[f].draws - r.frames[f - 1].draws, new_pass ? 4 : 2);
        }
    }
    // A ship that leaves the screen unhit is launched anew but counts neither as a kill nor as
    // score.
    EXPECT_EQ(r.frames[160].state.kills, 0.0f);
    EXPECT_EQ(r.frames[161].state.score, 0);
}

// The side draw picks where the new pass starts, -50 or 340, and the bomb is expected 10 to the
// right of that.
struct RestartRoll {
    const char* name;
    long side_draw;
    int bomb_x;
};

class RestartRolls : public GameTest, public ::testing::WithParamInterface<RestartRoll> {};

// Frame 48 both ends the first pass and begins the next, with a bomb roll in the same frame. Were
// the bomb dropped from where the old pass ended, at 343, it would appear at 353 for either side.
TEST_P(RestartRolls, TheBombRollIsMadeFromWhereANewPassStarts)
{
    const RestartRoll& p = GetParam();
    calm_stars();
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            long next = harness::random_draws();
            // No bombs in frames 1 to 47, so that slot 0 is free for the one under test.
            if (f < 47) set_next_roll(false);
            if (f == 47) {
                harness::set_draw(next + 1, 30);  // height
                harness::set_draw(next + 2, p.side_draw);
                // The roll comes after the height and the side, so in this frame it is the fourth
                // draw and not the second.
                harness::set_draw(next + 3, kBombRoll);
            }
        },
        50);
    const auto& s = r.frames[48].state;
    EXPECT_EQ(s.bombs[0].active, 1);
    EXPECT_EQ(s.bombs[0].x, p.bomb_x);
    EXPECT_EQ(s.bombs[0].y, 34) << "dropped at the ship's height and moved in the same frame";
    EXPECT_EQ(s.bombs[1].active, 0);
    auto sounds = r.sounds_of(48);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sample, snd_send);
    EXPECT_EQ(sounds[0].vol, 150);
    EXPECT_EQ(sounds[0].pan, 127);
    EXPECT_EQ(sounds[0].freq, 1000);
    EXPECT_EQ(r.frames[49].state.bombs[0].y, 38);
}

INSTANTIATE_TEST_SUITE_P(Table, RestartRolls,
                         ::testing::Values(RestartRoll{"FromTheLeft", 1, -40},
                                           RestartRoll{"FromTheRight", 2, 350}),
                         [](const auto& info) { return std::string(info.param.name); });

// The positions are relative to the base, which stands at 160 in these games.
struct BombCase {
    const char* name;
    int dx;        // bomb x - base x
    int y_before;  // before its next 4-pixel fall
    bool hit;
    bool still_falling;
};

class BombBox : public GameTest, public ::testing::WithParamInterface<BombCase> {};

// The bomb falls 4 first and is tested afterwards. It hits when its x lies strictly between base x
// - 15 and base x + 44 and its y strictly between 160 and 180.
TEST_P(BombBox, ABombHitsTheBaseStrictlyInsideItsBox)
{
    const BombCase& p = GetParam();
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f == 0) bombs[0] = {160 + p.dx, p.y_before, 1};
        },
        2);
    const auto& s = r.frames[1].state;
    EXPECT_EQ(s.lives, p.hit ? 3 : 4);
    EXPECT_EQ(s.bombs[0].y, p.y_before + 4);
    // A slot is freed in two ways, by a hit or by falling past y 200, so a case can expect no hit
    // and still an empty slot.
    EXPECT_EQ(s.bombs[0].active, p.still_falling ? 1 : 0);
    if (p.hit) {
        EXPECT_EQ(s.explosion_x, 160 + p.dx);
        EXPECT_EQ(s.explosion_y, p.y_before + 4);
        EXPECT_EQ(s.explosion_frames, 2);
        auto sounds = r.sounds_of(1);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back().sample, snd_hitbase);
        EXPECT_EQ(sounds.back().vol, 255);
    }
}

// The side cases fall to y 169, well inside the rows, so that x alone decides. The height cases
// use dx 10 for the same reason: 156 falls to 160 and passes, 157 to 161 and hits. The last two
// keep the bomb far to the left, where only the limit at 200 acts.
INSTANTIATE_TEST_SUITE_P(Table, BombBox,
                         ::testing::Values(BombCase{"LeftEdgePasses", -15, 165, false, true},
                                           BombCase{"LeftInside", -14, 165, true, false},
                                           BombCase{"RightEdgePasses", 44, 165, false, true},
                                           BombCase{"RightInside", 43, 165, true, false},
                                           BombCase{"AtY160Passes", 10, 156, false, true},
                                           BombCase{"AtY161Hits", 10, 157, true, false},
                                           BombCase{"AtY179Hits", 10, 175, true, false},
                                           BombCase{"AtY180Passes", 10, 176, false, true},
                                           BombCase{"AtY200StillFalls", -100, 196, false, true},
                                           BombCase{"PastY200Leaves", -100, 197, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the base at 172 its box begins at 157, exactly the first bomb's x, which is therefore not
// inside. One step left to 166 moves that edge to 151 and takes in both 157 and 164, while the
// bombs fall to y 165 and 161.
TEST_F(GameTest, TwoBombsOverTheBaseInOneFrameCostTwoLivesAndExplodeAtTheSecond)
{
    // The first pass at height 89 drops bombs in frames 20 and 21, at x 157
    // and 164. The base waits at 172, just clear of the first bomb when it
    // reaches the base's rows in frame 37, and steps under both in frame 38.
    calm_stars();
    set_alien_height(89);
    // The callback first runs after frame 0, so that frame's roll has to be set before the
    // recording starts.
    harness::set_draw(kStartDraws + 1, 0);  // frame 0's roll
    harness::hold(KEY_RIGHT);
    int picture[3] = {};
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            // Sets the roll on every call, so that no other bomb falls. Dropped at 89 and moved at
            // once to 93 in frame 20, the first bomb has fallen 17 * 4 further by frame 37, to
            // 161.
            set_next_roll(f + 1 == 20 || f + 1 == 21);
            // Right is held through frames 0 and 1, two steps of 6 from 160 to 172.
            if (f == 1) harness::release(KEY_RIGHT);
            if (f == 37) harness::hold(KEY_LEFT);
            // The pixels show the order of drawing: the base covers the first explosion and the
            // second explosion covers the base.
            if (f == 38) {
                picture[0] = harness::screen_pixel(158, 170);  // first explosion, uncovered
                picture[1] = harness::screen_pixel(170, 192);  // first explosion under the base
                picture[2] = harness::screen_pixel(180, 185);  // second explosion over the base
            }
        },
        40);
    const auto& before = r.frames[37].state;
    EXPECT_EQ(before.base_x, 172);
    EXPECT_EQ(before.lives, 4);
    EXPECT_EQ(before.bombs[0].active, 1);
    EXPECT_EQ(before.bombs[0].x, 157);
    EXPECT_EQ(before.bombs[0].y, 161);
    EXPECT_EQ(before.bombs[1].x, 164);
    EXPECT_EQ(before.bombs[1].y, 157);

    const auto& s = r.frames[38].state;
    EXPECT_EQ(s.base_x, 166);
    EXPECT_EQ(s.lives, 2);
    EXPECT_EQ(s.bombs[0].active, 0);
    EXPECT_EQ(s.bombs[1].active, 0);
    // There is one explosion position, so the second hit replaces the first, though both cost a
    // life and play their sound.
    EXPECT_EQ(s.explosion_x, 164);
    EXPECT_EQ(s.explosion_y, 161);
    auto sounds = r.sounds_of(38);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].sample, snd_hitbase);
    EXPECT_EQ(sounds[1].sample, snd_hitbase);
    EXPECT_EQ(picture[0], kFireColour);
    EXPECT_EQ(picture[1], kBaseColour);
    EXPECT_EQ(picture[2], kFireColour);
}

// A winning roll with no free slot must leave no trace: the bombs only fall from 0 to 4, none is
// moved to the ship, and no drop sound plays. At x -100 they are clear of the base.
TEST_F(GameTest, WithAllBombSlotsFallingTheDropChanceComesAndGoes)
{
    calm_stars();
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f == 1) {
                for (BOMB& b : bombs) b = {-100, 0, 1};
                set_next_roll(true);
            }
        },
        3);
    const auto& s = r.frames[2].state;
    for (const BOMB& b : s.bombs) {
        EXPECT_EQ(b.x, -100);
        EXPECT_EQ(b.y, 4);
    }
    EXPECT_TRUE(r.sounds_of(2).empty());
}
