// Coins and heals: the sway, the heal schedule, the slot table and the catch.
#include <vector>

#include "game_fixture.h"

using namespace game_test;

// `want_x` holds the coin's x after each move, beginning with the frame after its release.
struct CoinPath {
    const char* name;
    int x, dir;
    std::vector<int> want_x;
};

class CoinPaths : public GameTest, public ::testing::WithParamInterface<CoinPath> {};

// The position is cut to a whole number towards 0 after each move, which causes the drift. A first
// step of just under 5 takes 100 only to 104 but down to 95, and takes -30 up to -25.
TEST_P(CoinPaths, ACoinSwaysAndDriftsTowardsXZero)
{
    const CoinPath& p = GetParam();
    std::vector<int> xs;
    harness::record_game(
        [&](int f) {
            // The coin is released after frame 0, so the first x worth noting is that of frame 1.
            // This is also why the game is recorded for one frame more than there are positions.
            if (f >= 1) xs.push_back(bonuses[0].x);
            if (f == 0) spawn_bonus(p.x, 20, BONUS_COIN, p.dir);
        },
        int(p.want_x.size()) + 1);
    EXPECT_EQ(xs, p.want_x);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoinPaths,
    ::testing::Values(
        CoinPath{"From100Right",
                 100,
                 +1,
                 {104, 108, 112, 116, 119, 122, 124, 126, 127, 127, 127, 126, 125, 123, 120}},
        CoinPath{
            "From100Left", 100, -1, {95, 90, 85, 80, 76, 72, 69, 66, 64, 63, 62, 62, 62, 63, 65}},
        CoinPath{"FromMinus30Right",
                 -30,
                 +1,
                 {-25, -20, -15, -10, -6, -2, 0, 2, 3, 3, 3, 2, 1, 0, -2, -4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The score is set between frames 0 and 1, so the heal is due in frame 1. The mark then moves on
// by 65, from 30 to 95.
TEST_F(GameTest, TheFirstHealFallsAtScore30AndTheNextMarkIs95)
{
    calm_stars();
    long frame1_draws = 0;
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f == 0) {
                score = 30;
                // After frame 0's song step: frame 1 discards, then draws the heal's x.
                frame1_draws = harness::random_draws() + 1;
                harness::set_draw(frame1_draws + 1, 1234);  // 1234 % 300 = 34
            }
        },
        4);
    const auto& s = r.frames[1].state;
    EXPECT_EQ(s.next_heal_score, 95);
    EXPECT_EQ(s.bonuses[0].kind, BONUS_HEAL);
    EXPECT_EQ(s.bonuses[0].state, 1);
    EXPECT_EQ(s.bonuses[0].x, 34);
    EXPECT_EQ(s.bonuses[0].y, -29) << "released at -30 and moved in the same frame";
    // The discarded draw, the heal's x and the bomb roll.
    EXPECT_EQ(r.frames[1].draws - frame1_draws, 3);
    // Still at 30 in the next frames: no second heal.
    EXPECT_EQ(r.frames[3].state.bonuses[1].state, 0);
    // A heal falls 1 a frame: -29 in frame 1, -27 in frame 3.
    EXPECT_EQ(r.frames[3].state.bonuses[0].y, -27);
    EXPECT_EQ(r.frames[3].state.next_heal_score, 95);
}

// The mark is met only by a score equal to it. Going from 29 to 31 misses 30, and as the mark
// moves on only when it is met, it stays at 30 and the later scores of 95, 160 and 225 give
// nothing either.
TEST_F(GameTest, AMarkJumpedOverInOneFrameNeverGivesAHealInThatGame)
{
    keep_alive();
    bool heal_seen = false;
    std::vector<int32_t> marks;
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            // Looks at the slots after every frame, since a heal could come and go before the
            // recording ends.
            for (const BONUS& b : bonuses)
                heal_seen = heal_seen || (b.state && b.kind == BONUS_HEAL);
            marks.push_back(next_heal_score);
            if (f == 0) {
                // Two coins caught in frame 1 take the score from 29 to 31.
                score = 29;
                // Both coins fall from 168 to 171, just inside the catching rows, and lie 0 and 10
                // from the base's x, so both are caught in the same frame.
                bonuses[0] = {160, 168, BONUS_COIN, 1, 11};
                bonuses[1] = {170, 168, BONUS_COIN, 1, 11};
            }
            if (f >= 2) score += 1;  // on past 95, 160 and 225
        },
        250);
    EXPECT_EQ(r.frames[1].state.score, 31);
    EXPECT_FALSE(heal_seen);
    for (int32_t m : marks) EXPECT_EQ(m, 30);
}

// Two bonuses want a slot in frame 1: the heal due at score 30 and the coin of the ship shot down.
// The heal is decided before the hit makes the score 31, or the mark would have been missed.
TEST_F(GameTest, AFullBonusTableLosesTheCoinAndTheHeal)
{
    calm_stars();
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f != 0) return;
            // Every slot holds a heal at x 0, so that a coin written over one would show in its
            // kind and a new heal in its drawn x.
            for (BONUS& b : bonuses) b = {0, 0, BONUS_HEAL, 1, 0};  // far from the base
            score = 30;
            // A hit in frame 1: the ship moves to 100, the rocket to 120,70.
            alien_x = 93;
            alien_dir = 1;
            alien_y = 50;
            rocket_x = 120;
            rocket_y = 80;
            rocket_speed = 10;
        },
        3);
    const auto& s = r.frames[1].state;
    EXPECT_EQ(s.score, 31);
    EXPECT_EQ(s.kills, 1.0f);
    EXPECT_EQ(s.next_heal_score, 95) << "the mark moves on although the heal is lost";
    for (const BONUS& b : s.bonuses) {
        EXPECT_EQ(b.kind, BONUS_HEAL);
        EXPECT_EQ(b.x, 0);
    }
    // Discarded draw, the lost heal's x, the roll, the new pass's height and side.
    EXPECT_EQ(r.frames[1].draws - r.frames[0].draws, 1 + 5);  // + frame 0's song step
}

// `dx` is measured from the base's x of 160.
struct CatchCase {
    const char* name;
    int32_t kind;
    int dx;        // x - base x, where the bonus will be after its next move
    int y_before;  // before its next fall (1 for a heal, 3 for a coin)
    bool caught;
};

class CatchBox : public GameTest, public ::testing::WithParamInterface<CatchCase> {};

// The bonus moves first and is tested afterwards, strictly inside the box. For a heal that is base
// x - 20 to + 40 and y 160 to 180; for a coin it is the smaller base x - 10 to + 35 and y 170 to
// 180.
TEST_P(CatchBox, ABonusIsCaughtStrictlyInsideItsBox)
{
    const CatchCase& p = GetParam();
    // A coin at phase 11 (used as 12) sways by +0.35, which truncation drops.
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f == 0) bonuses[0] = {160 + p.dx, p.y_before, p.kind, 1, 11};
        },
        2);
    const auto& s = r.frames[1].state;
    EXPECT_EQ(s.bonuses[0].x, 160 + p.dx);
    EXPECT_EQ(s.bonuses[0].state, p.caught ? 0 : 1);
    bool heal = p.kind == BONUS_HEAL;
    // A heal adds a life to the four at the start and leaves the score alone; a coin adds a point
    // and no life.
    EXPECT_EQ(s.lives, heal && p.caught ? 5 : 4);
    EXPECT_EQ(s.score, !heal && p.caught ? 1 : 0);
    if (p.caught) {
        auto sounds = r.sounds_of(1);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back().sample, heal ? snd_heal : snd_coin);
        EXPECT_EQ(sounds.back().vol, 255);
    }
}

// The edge cases end at y 170 for a heal and 175 for a coin, inside the rows, so that x alone
// decides. The height cases sit at dx 0 and differ by the fall: a heal from 160 reaches 161 and is
// caught, a coin needs to start from 168 to reach 171.
INSTANTIATE_TEST_SUITE_P(Table, CatchBox,
                         ::testing::Values(CatchCase{"HealLeftEdge", BONUS_HEAL, -20, 169, false},
                                           CatchCase{"HealLeftInside", BONUS_HEAL, -19, 169, true},
                                           CatchCase{"HealRightEdge", BONUS_HEAL, 40, 169, false},
                                           CatchCase{"HealRightInside", BONUS_HEAL, 39, 169, true},
                                           CatchCase{"HealAtY160", BONUS_HEAL, 0, 159, false},
                                           CatchCase{"HealAtY161", BONUS_HEAL, 0, 160, true},
                                           CatchCase{"HealAtY179", BONUS_HEAL, 0, 178, true},
                                           CatchCase{"HealAtY180", BONUS_HEAL, 0, 179, false},
                                           CatchCase{"CoinLeftEdge", BONUS_COIN, -10, 172, false},
                                           CatchCase{"CoinLeftInside", BONUS_COIN, -9, 172, true},
                                           CatchCase{"CoinRightEdge", BONUS_COIN, 35, 172, false},
                                           CatchCase{"CoinRightInside", BONUS_COIN, 34, 172, true},
                                           CatchCase{"CoinAtY170", BONUS_COIN, 0, 167, false},
                                           CatchCase{"CoinAtY171", BONUS_COIN, 0, 168, true},
                                           CatchCase{"CoinAtY179", BONUS_COIN, 0, 176, true},
                                           CatchCase{"CoinAtY180", BONUS_COIN, 0, 177, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bonus at y 200 still holds its slot and one at 201 has freed it. The starting heights differ
// because a heal falls 1 and a coin 3. At x 0 none of them can be caught, so an empty slot can
// only come from the fall.
TEST_F(GameTest, ABonusPastY200LeavesItsSlot)
{
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f == 0) {
                bonuses[0] = {0, 199, BONUS_HEAL, 1, 0};   // to 200: stays
                bonuses[1] = {0, 200, BONUS_HEAL, 1, 0};   // to 201: leaves
                bonuses[2] = {0, 197, BONUS_COIN, 1, 11};  // to 200: stays
                bonuses[3] = {0, 198, BONUS_COIN, 1, 11};  // to 201: leaves
            }
        },
        2);
    const auto& s = r.frames[1].state;
    EXPECT_EQ(s.bonuses[0].state, 1);
    EXPECT_EQ(s.bonuses[1].state, 0);
    EXPECT_EQ(s.bonuses[2].state, 1);
    EXPECT_EQ(s.bonuses[3].state, 0);
}
