// A build in which the game's fire key is Left Ctrl instead of Space (see
// CMakeLists.txt): the game fires with it, a recording stores it in the fire
// bit, a playback presses it again, and the player's bindings drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/base_and_rocket.h"
#include "game_replay.h"
#include "harness.h"
#include "hiscore/hiscore.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/replay/replay_session.h"
#include "platform/settings/settings.h"
#include "rules/keys.h"
#include "shell/resources.h"

static_assert(kGameKeyFire == KEY_LCONTROL, "the scratch build's header moved the fire key");

namespace {
constexpr int kFrames = 40;

struct MovedKey : ::testing::Test {
    static void SetUpTestSuite()
    {
        harness::reset();
        harness::start_graphics();
        harness::load_stub_resources();
    }
    void SetUp() override
    {
        harness::reset();
        hiscore_reset(hall_of_fame);
        harness::place_random(7);
    }
    void TearDown() override
    {
        settings_clear();
        harness::reset();
    }
};

// Frames in which a rocket left the base.
std::vector<int> launches(const harness::GameRecord& g)
{
    std::vector<int> at;
    for (size_t f = 1; f < g.frames.size(); ++f)
        if (g.frames[f].state.rocket_speed != 0 && g.frames[f - 1].state.rocket_speed == 0)
            at.push_back(int(f));
    return at;
}

// A game of kFrames frames with `fire` held from the start.
harness::GameRecord game_holding(int fire)
{
    harness::hold(fire);
    return harness::record_game(nullptr, kFrames);
}
}  // namespace

TEST_F(MovedKey, TheGameFiresWithTheMovedKeyAndNoLongerWithSpace)
{
    EXPECT_FALSE(launches(game_holding(KEY_LCONTROL)).empty());
    harness::reset();
    harness::place_random(7);
    EXPECT_TRUE(launches(game_holding(KEY_SPACE)).empty());
}

TEST_F(MovedKey, ARecordingStoresTheMovedKeyAndItsPlaybackPressesItAgain)
{
    REPLAY recorded;
    replay_record_games(nullptr, [&](REPLAY& r) { recorded = r; });
    replay_record_hashes(true);
    const harness::GameRecord played = game_holding(KEY_LCONTROL);
    replay_flush();
    ASSERT_GE(recorded.inputs.size(), size_t(kFrames) - 1);
    EXPECT_TRUE(std::all_of(recorded.inputs.begin(), recorded.inputs.end(), [](uint8_t b) {
        return (b & kInputFire) != 0;
    })) << "every frame's keys held the fire key";

    harness::reset();
    replay_play(recorded, false);
    harness::GameRecord watched;
    try {
        watched = harness::record_game(nullptr, kFrames);
    } catch (const PlaybackOver&) {  // the recording ends where the run was stopped
    }
    EXPECT_EQ(replay_first_mismatch(), -1) << "a frame of the playback differs";
    EXPECT_EQ(launches(watched), launches(played));
    EXPECT_FALSE(launches(watched).empty());
}

TEST_F(MovedKey, ABindingOfTheFireKeyDrivesTheMovedKey)
{
    settings_override("key_fire", "a");
    keyboard_rules_start();
    ScreenScope in_game(Screen::game);
    harness::key_down(KEY_A, 'a');
    EXPECT_TRUE(key[KEY_LCONTROL]);
    EXPECT_FALSE(key[KEY_SPACE]);
    harness::key_up(KEY_A);
    EXPECT_FALSE(key[KEY_LCONTROL]);
}
