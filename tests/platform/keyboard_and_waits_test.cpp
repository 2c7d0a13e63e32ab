#include <gtest/gtest.h>

#include "harness.h"
#include "shell/tick_timer.h"

namespace {
struct Harness : ::testing::Test {
    void SetUp() override
    {
        harness::reset();
        harness::start_graphics();
    }
};
}  // namespace

TEST_F(Harness, ClearKeybufEmptiesTheBufferAndReleasesEveryKey)
{
    harness::hold(KEY_UP);
    harness::hold(KEY_ENTER);
    ASSERT_TRUE(keypressed());
    clear_keybuf();
    EXPECT_FALSE(keypressed());
    EXPECT_EQ(key[KEY_UP], 0);
    EXPECT_EQ(key[KEY_ENTER], 0);
}

TEST_F(Harness, ReadkeyWaitsForAKeyAndGivesScancodeAndCharacter)
{
    harness::on_tick = [](long now) {
        if (now == 7) harness::press(KEY_A, 'a');
    };
    int k = readkey();
    EXPECT_EQ(k >> 8, KEY_A);
    EXPECT_EQ(k & 0xFF, 'a');
    EXPECT_EQ(harness::now(), 7);
}

TEST_F(Harness, TheThreeWaitingForms)
{
    // Wait and reset: the frame's own work counts towards the wait.
    tick_count = 3;
    long start = harness::now();
    wait_ticks_and_reset(10);
    EXPECT_EQ(harness::now() - start, 7);
    EXPECT_EQ(tick_count, 0);

    // Work longer than the wait: returns at once, the surplus is lost.
    tick_count = 12;
    start = harness::now();
    wait_ticks_and_reset(10);
    EXPECT_EQ(harness::now() - start, 0);
    EXPECT_EQ(tick_count, 0);

    // Without reset: counts from the last reset and leaves the count running.
    tick_count = 100;
    start = harness::now();
    wait_ticks(150);
    EXPECT_EQ(harness::now() - start, 50);
    EXPECT_EQ(tick_count, 150);
    wait_ticks(150);
    EXPECT_EQ(harness::now() - start, 50);

    // Reset, then wait: always the full pause.
    tick_count = 400;
    start = harness::now();
    reset_and_wait_ticks(50);
    EXPECT_EQ(harness::now() - start, 50);
    EXPECT_EQ(tick_count, 50);
}

TEST_F(Harness, AQuitRequestUnwindsAWait)
{
    harness::on_tick = [](long now) {
        if (now == 5) harness::stop();
    };
    bool finished = harness::run([] { wait_ticks(1000); });
    EXPECT_FALSE(finished);
    EXPECT_EQ(harness::now(), 5);
}
