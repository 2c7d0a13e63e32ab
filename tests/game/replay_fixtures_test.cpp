// Whole games recorded by the real program under Xvfb, played back here
// through the harness with the game's own resources: every frame's picture,
// and the final score, lives and hit ratio, must be what the recording
// holds. A change to the game's behaviour fails here, naming the first frame
// that differs. When the change is on purpose, record the fixtures anew with
// tests/e2e/record_replay_fixtures.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "game_replay.h"
#include "harness.h"
#include "hiscore/hiscore.h"
#include "platform/console.h"
#include "platform/files/user_files.h"
#include "platform/replay/replay_session.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {

class ReplayFixture : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        harness::reset();
        harness::start_graphics();
        ASSERT_EQ(chdir(ZENTROK_DATA_DIR), 0);
        static std::string log;
        console_capture(&log);
        load_resources();
        ASSERT_FALSE(load_failed);
    }
    void SetUp() override { harness::reset(); }
    void TearDown() override { harness::reset(); }
};

TEST_P(ReplayFixture, PlaysBackFrameForFrame)
{
    const std::string path = std::string(ZENTROK_SOURCE_DIR) + "/tests/game/replays/" + GetParam() +
                             ".zkr";
    REPLAY r;
    ASSERT_EQ(replay_read_file(path, r), "") << path;
    ASSERT_EQ(r.hashes.size(), r.inputs.size()) << "a fixture carries a picture hash per frame";
    ASSERT_GT(r.inputs.size(), 100u);

    replay_play(r, false);
    harness::GameRecord game;
    try {
        game = harness::record_game(nullptr, int(r.inputs.size()) + 100);
    } catch (const PlaybackOver&) {  // the game asked for a frame the file does not hold
    }

    EXPECT_EQ(replay_first_mismatch(), -1)
        << "the picture of frame " << replay_first_mismatch() << " of " << r.inputs.size()
        << " differs from the recording";
    EXPECT_FALSE(replay_ran_past_end()) << "the game did not end at the recording's last frame";
    EXPECT_EQ(replay_frames_played(), long(r.inputs.size()));
    EXPECT_TRUE(game.returned);
    EXPECT_EQ(long(game.frames.size()), long(r.inputs.size()));
    EXPECT_EQ(score, r.score);
    EXPECT_EQ(lives, r.lives);
    EXPECT_EQ(hit_ratio(), r.ratio);
    EXPECT_EQ(bool(r.flags & kReplayUsedF1), std::string(GetParam()) == "immortal");
}

// A request to quit (the window closed, a signal, the display lost) while a
// game is watched ends the playback through the end screens as it ends a
// game, but the watched game is the recording's: over a table that any score
// would enter, nothing is entered and no file is written.
TEST_F(ReplayFixture, AWatchedGameEndedByAQuitEntersNothing)
{
    const std::string path = std::string(ZENTROK_SOURCE_DIR) +
                             "/tests/game/replays/sweep_and_fire.zkr";
    REPLAY r;
    ASSERT_EQ(replay_read_file(path, r), "") << path;
    for (long quit_at : {0L, 60L, long(r.inputs.size()) - 1}) {
        harness::reset();
        hiscore_reset(hall_of_fame);
        for (HISCORE& e : hall_of_fame) e.score = -1;
        HISCORE before[kHiscoreEntries];
        std::copy(hall_of_fame, hall_of_fame + kHiscoreEntries, before);
        const std::string saved = score_file_path(score_file_name);
        std::filesystem::remove(saved);

        replay_play(r, true);
        harness::GameRecord game = harness::record_game([quit_at](int f) {
            if (f == quit_at) harness::stop();
        });
        EXPECT_FALSE(game.returned) << quit_at;
        EXPECT_EQ(long(game.frames.size()), quit_at + 1);
        EXPECT_EQ(std::memcmp(before, hall_of_fame, sizeof before), 0)
            << "quit at frame " << quit_at;
        EXPECT_FALSE(std::filesystem::exists(saved)) << "quit at frame " << quit_at;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReplayFixture,
                         ::testing::Values("sweep_and_fire", "left_corner", "song_changes",
                                           "immortal"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
