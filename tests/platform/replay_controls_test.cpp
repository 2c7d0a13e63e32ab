// The watcher's keys during a playback: Space switches between the recorded
// speed and four times it, Esc ends the playback.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/replay/replay_session.h"

namespace {
struct ReplayControls : ::testing::Test {
    void SetUp() override
    {
        harness::reset();
        harness::start_graphics();
    }
    void TearDown() override { harness::reset(); }
};
}  // namespace

TEST_F(ReplayControls, SpaceSwitchesBetweenOnceAndFourTimesTheSpeedAndEscEndsThePlayback)
{
    EXPECT_EQ(replay_clock_speed(), 1) << "no playback, no other speed";
    REPLAY r;
    r.inputs.assign(10, 0);
    replay_play(r, false);
    ASSERT_TRUE(replay_playing());
    EXPECT_EQ(replay_clock_speed(), 1);
    harness::press(KEY_SPACE, ' ');
    replay_poll_controls();
    EXPECT_EQ(replay_clock_speed(), 4);
    harness::press(KEY_SPACE, ' ');
    replay_poll_controls();
    EXPECT_EQ(replay_clock_speed(), 1);
    harness::press(KEY_ESC, 27);
    EXPECT_THROW(replay_poll_controls(), PlaybackOver);
}
