// The starfield: set-up, the twinkle cycle and the replacement of a star.
#include <vector>

#include "game_fixture.h"

using namespace game_test;

namespace {
// The image a twinkling star at this step shows.
int twinkle_colour(int step) { return kStarColour[step / 4]; }
}  // namespace

TEST_F(GameTest, StarsStartFromTheSequenceAndTheFirstPictureShowsThemAtStep2)
{
    harness::GameRecord r = harness::record_game(nullptr, 1);
    std::vector<long> seq = harness::random_sequence(0, kStarDraws);
    for (int i = 0; i < kStarCount; ++i) {
        SCOPED_TRACE("star " + std::to_string(i));
        const STAR& s = r.start.state.stars[i];
        EXPECT_EQ(s.x, seq[2 * i] % 320);
        EXPECT_EQ(s.y, seq[2 * i + 1] % 200 + 1);
        EXPECT_EQ(s.frame, 2);
    }
}

TEST_F(GameTest, TwinklingStarsCycleThreeFourFourFrames)
{
    // Spread out below the alien's rows, with no bomb to cover them.
    for (int i = 0; i < kStarCount; ++i) place_star(i, 20 + 30 * i, 100);
    set_alien_height(0);
    harness::set_draw(kStartDraws + 1, 0);
    std::vector<int> steps, colours;
    harness::GameRecord r = harness::record_game(
        [&](int) {
            set_next_roll(false);
            steps.push_back(stars[4].frame);
            colours.push_back(harness::screen_pixel(stars[4].x, stars[4].y));
            for (const STAR& s : stars)
                EXPECT_EQ(harness::screen_pixel(s.x + 1, s.y + 1), twinkle_colour(s.frame));
        },
        24);
    for (int i = 0; i < kStarCount; ++i)
        EXPECT_EQ(r.start_screen[size_t(101) * kScreenWidth + 20 + 30 * i], kStarColour[0]) << i;

    std::vector<int> want_steps;
    for (int f = 0; f < 24; ++f) want_steps.push_back((2 + f) % 11 + 1);  // 3, 4, ..., 11, 1, ...
    EXPECT_EQ(steps, want_steps);
    // From a step 1 on: three frames of Star1, four of Star2, four of Star3.
    std::vector<int> cycle(colours.begin() + 9, colours.begin() + 20);
    std::vector<int> want_cycle = {115, 115, 115, 116, 116, 116, 116, 117, 117, 117, 117};
    EXPECT_EQ(cycle, want_cycle);
}

struct Replacement {
    const char* name;
    long kind_draw;
    int32_t frame;         // the replaced star's
    int next_y;            // in the frame after
    int next_replacement;  // the frame of its next replacement
};

class Replacements : public GameTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(Replacements, AStarPastY200ComesBackAtTheTopWithTwoDraws)
{
    const Replacement& p = GetParam();
    calm_stars();
    place_star(0, 50, 199);  // 200 in the first picture, 201 in frame 0
    // Frame 0: the discarded draw, then star 0's kind and x.
    harness::set_draw(kStartDraws + 1, p.kind_draw);
    harness::set_draw(kStartDraws + 2, 645);  // 645 % 320 = 5
    keep_alive();
    harness::GameRecord r = harness::record_game(nullptr, p.next_replacement + 1);

    EXPECT_EQ(r.start.state.stars[0].y, 200) << "200 itself is still on the screen";
    const STAR& s = r.frames[0].state.stars[0];
    EXPECT_EQ(s.frame, p.frame);
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.y, -30);
    EXPECT_EQ(r.frames[0].draws - r.start.draws, 2 + 2);
    EXPECT_EQ(r.frames[1].state.stars[0].y, p.next_y);

    int n = p.next_replacement;
    const STAR& last = r.frames[n - 1].state.stars[0];
    EXPECT_EQ(last.y, 200);
    EXPECT_EQ(last.frame == STAR_ROTATING, p.frame == STAR_ROTATING);
    EXPECT_EQ(r.frames[n].state.stars[0].y, -30);
    EXPECT_EQ(r.frames[n].draws - r.frames[n - 1].draws, 2 + 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Replacements,
                         ::testing::Values(
                             // An odd draw: twinkling at step 1, down 1 a frame, replaced at 201.
                             Replacement{"Twinkling", 3, 1, -29, 231},
                             // An even draw: rotating, down 2 a frame, replaced at 202.
                             Replacement{"Rotating", 4, STAR_ROTATING, -28, 116}),
                         [](const auto& info) { return std::string(info.param.name); });
