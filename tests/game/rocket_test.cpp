// The rocket: its flight, its cooldown, the ready rocket and the hit on the ship.
#include <vector>

#include "game_fixture.h"

using namespace game_test;

namespace {
constexpr int kRocketColumn = 160 + 13 + 2;  // inside a rocket fired from the start position

struct FlightRow {
    int drawn_y;   // where the flying rocket was drawn (none: kNotDrawn)
    int rocket_y;  // after the move
    int cooldown;
    bool ready_rocket;
};
constexpr int kNotDrawn = 1000;

// Where the rocket's lowest row shows below the status line, or -1.
int visible_bottom(int drawn_y)
{
    if (drawn_y == kNotDrawn) return -1;
    return drawn_y + 23 >= 8 ? drawn_y + 23 : -1;
}
}  // namespace

TEST_F(GameTest, ARocketFlightThatHitsNothing)
{
    std::vector<FlightRow> want;
    for (int k = 0; k <= 18; ++k) want.push_back({156 - 10 * k, 146 - 10 * k, 20 - k, false});
    want.push_back({-34, -44, 1, false});
    want.push_back({kNotDrawn, -44, 0, true});

    calm_stars();
    harness::hold(KEY_SPACE);
    std::vector<FlightRow> got;
    std::vector<int> rocket_xs, speeds;
    int ready_column = 0;
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            int ready = lowest_row(kReadyRocketColour, player_base.x + 15);
            int bottom = lowest_row(kRocketColour, kRocketColumn);
            int drawn = bottom == -1 ? kNotDrawn : bottom - 23;
            if (f < int(want.size()) && visible_bottom(want[f].drawn_y) == -1 && bottom == -1)
                drawn = want[f].drawn_y;  // drawn above the screen: nothing to see
            got.push_back({drawn, rocket_y, rocket_cooldown, ready == 179});
            rocket_xs.push_back(rocket_x);
            speeds.push_back(rocket_speed);
            ready_column = player_base.x + 15;
            if (f == 0) {
                // The base moves away; the rocket keeps its column.
                harness::release(KEY_SPACE);
                harness::hold(KEY_LEFT);
            }
        },
        int(want.size()));

    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(got[k].drawn_y, want[k].drawn_y);
        EXPECT_EQ(got[k].rocket_y, want[k].rocket_y);
        EXPECT_EQ(got[k].cooldown, want[k].cooldown);
        EXPECT_EQ(got[k].ready_rocket, want[k].ready_rocket);
        EXPECT_EQ(rocket_xs[k], 173);
        EXPECT_EQ(speeds[k], k < 19 ? 10 : 0);
    }
    EXPECT_EQ(ready_column, 160 - 6 * 20 + 15);
    auto launch = r.sounds_of(0);
    ASSERT_EQ(launch.size(), 2u);
    EXPECT_EQ(launch[1].sample, snd_rocket);
    EXPECT_EQ(launch[1].vol, 255);
}

struct SpaceScript {
    const char* name;
    std::vector<std::pair<int, int>> held;  // frames with Space held, inclusive
    std::vector<int> launch_frames;
};

class SpacePresses : public GameTest, public ::testing::WithParamInterface<SpaceScript> {};

TEST_P(SpacePresses, SpaceFiresOnlyWhileNoRocketFlies)
{
    const SpaceScript& p = GetParam();
    auto held_in = [&](int f) {
        for (auto [from, to] : p.held)
            if (f >= from && f <= to) return true;
        return false;
    };
    keep_alive();
    key[KEY_SPACE] = held_in(0);
    std::vector<int> launches;
    harness::record_game(
        [&](int f) {
            if (rocket_cooldown == 20) launches.push_back(f);
            key[KEY_SPACE] = held_in(f + 1);
        },
        45);
    EXPECT_EQ(launches, p.launch_frames);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpacePresses,
    ::testing::Values(SpaceScript{"Held", {{0, 100}}, {0, 20, 40}},
                      // A press during the flight is ignored and not remembered.
                      SpaceScript{"AgainMidFlight", {{0, 0}, {10, 10}}, {0}},
                      // In frame 19 the rocket still flies when the keys are read.
                      SpaceScript{"AgainInTheLastFlightFrame", {{0, 0}, {19, 19}}, {0}},
                      SpaceScript{"AgainRightAfterTheFlight", {{0, 0}, {20, 20}}, {0, 20}},
                      SpaceScript{"HeldFrom5To30", {{5, 30}}, {5, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, TheHitFrame)
{
    calm_stars();
    set_alien_height(85);
    long hit_frame_draws = 0;
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f == 14) harness::hold(KEY_SPACE);  // fired in frame 15
            if (f == 15) harness::release(KEY_SPACE);
            if (f == 17) {
                // Frame 18: the discarded draw, the roll, then the new pass.
                long next = harness::random_draws();
                harness::set_draw(next + 2, 44);  // height
                harness::set_draw(next + 3, 1);   // from the left
            }
            if (f == 18) {
                hit_frame_draws = harness::random_draws();
                EXPECT_EQ(status_line_difference("Score : 1", "Lifes: 4", "Ratio: 100 %"), "");
                // The explosion at the rocket's position, over everything.
                EXPECT_EQ(harness::screen_pixel(173 + 29, 116 + 29), kFireColour);
                EXPECT_EQ(lowest_row(kReadyRocketColour, 175), -1)
                    << "no ready rocket in the hit frame";
            }
            if (f == 19) {
                EXPECT_EQ(lowest_row(kReadyRocketColour, 175), 179);
            }
        },
        21);

    const auto& before = r.frames[17].state;
    EXPECT_EQ(before.rocket_y, 126);
    EXPECT_EQ(before.score, 0);
    const auto& hit = r.frames[18].state;
    EXPECT_EQ(hit_frame_draws - r.frames[17].draws, 4);
    EXPECT_EQ(hit.score, 1);
    EXPECT_EQ(hit.kills, 1.0f);
    EXPECT_EQ(hit.aliens_launched, 1.0f);
    EXPECT_EQ(hit.rocket_speed, 0);
    EXPECT_EQ(hit.rocket_y, -50);
    EXPECT_EQ(hit.rocket_cooldown, 0);
    EXPECT_EQ(hit.explosion_x, 173);
    EXPECT_EQ(hit.explosion_y, 116);
    EXPECT_EQ(hit.explosion_frames, 2);
    EXPECT_EQ(hit.alien_x, -50);
    EXPECT_EQ(hit.alien_dir, 1);
    EXPECT_EQ(hit.alien_y, 44);
    // The ship was at 133: the rocket struck its right part.
    EXPECT_EQ(hit.bonuses[0].state, 1);
    EXPECT_EQ(hit.bonuses[0].kind, BONUS_COIN);
    EXPECT_EQ(hit.bonuses[0].x, 138);
    EXPECT_EQ(hit.bonuses[0].y, 90);
    EXPECT_EQ(hit.bonuses[0].phase, 1);
    auto sounds = r.sounds_of(18);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sample, snd_hit);
    EXPECT_EQ(sounds[0].vol, 255);
    // The next frame shows the ship 7 pixels inside its new start; the
    // explosion shows for two more frames.
    EXPECT_EQ(r.frames[19].state.alien_x, -43);
    EXPECT_EQ(r.frames[19].state.explosion_frames, 1);
    EXPECT_EQ(r.frames[20].state.explosion_frames, 0);
}

struct HitCase {
    const char* name;
    int rocket_dx;  // rocket_x - alien_x
    int rocket_dy;  // rocket_y after the move - alien_y
    bool hit;
    int coin_dir;
};

class HitBox : public GameTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitBox, TheRocketHitsTheShipStrictlyInsideItsBox)
{
    const HitCase& p = GetParam();
    constexpr int kAlienX = 100, kAlienY = 50;
    harness::GameRecord r = harness::record_game(
        [&](int f) {
            if (f != 0) return;
            alien_x = kAlienX - 7;  // moves to 100 in the next frame
            alien_dir = 1;
            alien_y = kAlienY;
            rocket_x = kAlienX + p.rocket_dx;
            rocket_y = kAlienY + p.rocket_dy + 10;  // before the move
            rocket_speed = 10;
        },
        2);
    const auto& s = r.frames[1].state;
    EXPECT_EQ(s.score, p.hit ? 1 : 0);
    EXPECT_EQ(s.rocket_speed, p.hit ? 0 : 10);
    if (p.hit) {
        EXPECT_EQ(s.bonuses[0].state, p.coin_dir);
        EXPECT_EQ(s.explosion_x, kAlienX + p.rocket_dx);
        EXPECT_EQ(s.explosion_y, kAlienY + p.rocket_dy);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitBox,
    ::testing::Values(HitCase{"LeftOut", -5, 20, false, 0}, HitCase{"LeftIn", -4, 20, true, -1},
                      HitCase{"RightIn", 49, 20, true, +1}, HitCase{"RightOut", 50, 20, false, 0},
                      HitCase{"TopOut", 20, 0, false, 0}, HitCase{"TopIn", 20, 1, true, -1},
                      HitCase{"BottomIn", 20, 34, true, -1}, HitCase{"BottomOut", 20, 35, false, 0},
                      HitCase{"MiddleSwaysLeft", 25, 20, true, -1},
                      HitCase{"PastMiddleSwaysRight", 26, 20, true, +1}),
    [](const auto& info) { return std::string(info.param.name); });
