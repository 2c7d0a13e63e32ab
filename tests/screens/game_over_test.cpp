/*
 * Runs the game-over screen in the harness and checks its picture, sound, timing and key handling.
 * The fixture paints a striped picture as the game's last frame and hooks the waits, so that each
 * 50-tick wait records which torch picture is up. The tests add their key script or wrap that hook
 * before harness::run, then compare what was recorded. The last test runs no screen and only reads
 * the credit strings.
 */
#include <string>
#include <vector>

#include "hiscore/game_over.h"
#include "screen_test.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace {
constexpr int kTorchColour0 = 120;  // the stand-in torch frames are filled boxes 120, 121, 122

struct GameOverScreen : screen_test::ScreenTest {
    std::vector<int> torches;  // the torch frame each torch frame's picture shows
    std::vector<long> waits;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The game's last frame, still on the screen.
        clear_to_color(screen, 7);
        for (int x = 0; x < kScreenWidth; x += 10) vline(screen, x, 0, 199, 9);
        harness::on_wait = [this](int ticks) {
            waits.push_back(ticks);
            if (ticks != 50) return;
            // One pixel inside each torch gives its frame: colour 121 gives 1. Both columns miss
            // the stripes at multiples of 10, so with no torch drawn the background gives 7 - 120
            // = -113, which no expected list holds.
            const int left = screen->line[80][35] - kTorchColour0;
            const int right = screen->line[80][305] - kTorchColour0;
            torches.push_back(left == right ? left : -1);
        };
    }
};

TEST_F(GameOverScreen, WritesOverTheLastFrameSoundsAndBurnsTheTorchesInTurn)
{
    // Copied before the run, because the texts must leave the striped frame visible around them.
    auto expected = screen_test::copy_of(screen);
    // The shadow goes first; the lighter offset copy drawn next must cover it where they overlap.
    textout_centre_ex(expected.get(), font_big, "HAHA !", 160, 40, 214, -1);
    textout_centre_ex(expected.get(), font_big, "HAHA !", 156, 38, 40, -1);
    const int credit_y[4] = {90, 110, 130, 150};
    const int credit_colour[4] = {11, 10, 14, 14};
    for (int i = 0; i < 4; ++i)
        textout_centre_ex(expected.get(), font_small, game_over_credits[i], 160, credit_y[i],
                          credit_colour[i], -1);

    screen_test::Bitmap texts;
    // The capture copies the fixture's hook before the assignment replaces it, so torches are
    // still recorded.
    harness::on_wait = [this, inner = harness::on_wait, &texts](int ticks) {
        if (ticks == 150) texts = screen_test::copy_of(screen);
        inner(ticks);
        // No key is pressed here, so the script ends the run. Seven frames show the wrap from 2 to
        // 0 twice.
        if (torches.size() == 7) harness::stop();
    };
    EXPECT_FALSE(harness::run(game_over_screen));

    ASSERT_TRUE(texts);
    EXPECT_EQ(screen_test::differing_pixels(texts.get(), expected.get(), "game_over_texts"), 0);
    EXPECT_EQ(torches, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    ASSERT_EQ(harness::sounds.size(), 1u);
    EXPECT_EQ(harness::sounds[0].sample, snd_theend);
    EXPECT_EQ(harness::sounds[0].time, 0);
    // The texts stay: the torches are drawn over a copy of the screen.
    for (const int y : {40, 90, 150})
        for (int x = 50; x < 290; ++x) {
            ASSERT_EQ(screen->line[y][x], expected->line[y][x]) << x << "," << y;
        }
}

TEST_F(GameOverScreen, AKeyInTheFirstTorchWaitEndsItAfterTheSecondAndStaysInTheBuffer)
{
    // Only 150 - 30 = 120 ticks of the first wait remain. The torch frames then span 120 to 170
    // and 170 to 220, so the key at 130 falls in the first.
    tick_count = 30;  // the game's last frame reset the counter 30 ticks ago
    harness::on_tick = [](long now) {
        if (now == 60) harness::press(KEY_ESC, 27);            // during the 150 ticks: dropped
        if (now == 120 + 10) harness::press(KEY_ENTER, '\r');  // in the first torch frame
    };
    ASSERT_TRUE(harness::run(game_over_screen));

    EXPECT_EQ(waits, (std::vector<long>{150, 50, 50}));
    EXPECT_EQ(torches, (std::vector<int>{0, 1}));
    EXPECT_EQ(harness::now(), 120 + 50 + 50);
    EXPECT_EQ(tick_count, 0);
    // A buffered key holds its scancode above the low byte and its character in it.
    EXPECT_EQ(harness::keys_in_buffer(), std::vector<int>{KEY_ENTER << 8 | '\r'});
    EXPECT_EQ(screen_test::differing_pixels(draw_target, screen, "game_over_buffer"), 0);
}

TEST_F(GameOverScreen, WithoutASoundCardTheTimingIsTheSame)
{
    harness::sound_card = false;
    harness::start_graphics();
    harness::on_tick = [](long now) {
        // The counter is not advanced beforehand here, so the first wait lasts its full 150 ticks
        // and 160 is in the first torch frame.
        if (now == 160) harness::press(KEY_SPACE, ' ');
    };
    ASSERT_TRUE(harness::run(game_over_screen));
    EXPECT_TRUE(harness::sounds.empty());
    EXPECT_EQ(harness::now(), 150 + 50 + 50);
}

TEST(GameOverCredits, AreTheMakersAndAddressesInReservedDomainsOnly)
{
    EXPECT_STREQ(game_over_credits[0], "Z-Team");
    for (int i = 1; i < 4; ++i) {
        const std::string line = game_over_credits[i];
        const size_t at = line.find('@');
        // A line without an @ is taken as a bare host name.
        const std::string host = at == std::string::npos ? line : line.substr(at + 1);
        auto ends_with = [&](const std::string& s) {
            // The size test comes first, as the unsigned subtraction would wrap for a host shorter
            // than the suffix.
            return host.size() >= s.size() &&
                   host.compare(host.size() - s.size(), s.size(), s) == 0;
        };
        EXPECT_TRUE(host == "example.org" || host == "example.net" || ends_with(".example.org") ||
                    ends_with(".example.net") || ends_with(".example") || ends_with(".test"))
            << line;
    }
    EXPECT_NE(std::string(game_over_credits[2]).find('@'), std::string::npos);
    EXPECT_NE(std::string(game_over_credits[3]).find('@'), std::string::npos);
}
}  // namespace
