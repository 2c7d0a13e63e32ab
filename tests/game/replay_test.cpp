// A whole scripted game, played to its end twice from the same start.
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "scripted_player.h"

using namespace game_test;

namespace {
struct Replay {
    std::vector<uint64_t> hashes;
    std::vector<long> draws;
    harness::GameRecord record;
};

Replay play_scripted_game()
{
    harness::reset();
    harness::start_graphics();
    hiscore_reset(hall_of_fame);
    harness::place_random(4242);
    harness::on_tick = [](long now) {
        if (now % 100 == 0 && harness::keys_waiting() == 0) harness::press(KEY_ENTER, 13);
    };
    Replay r;
    r.record = harness::record_game([](int f) {
        harness::PlayerOptions options;
        options.song_change_every = 500;
        options.careless_per_1000 = 150;
        harness::scripted_player(f, options);
    });
    for (const auto& f : r.record.frames) {
        r.hashes.push_back(f.hash);
        r.draws.push_back(f.draws);
    }
    return r;
}
}  // namespace

TEST_F(GameTest, AScriptedGameReplaysToTheSameFramesTwice)
{
    Replay first = play_scripted_game();
    Replay second = play_scripted_game();
    ASSERT_TRUE(first.record.returned) << "the game ends by itself";
    EXPECT_GE(first.hashes.size(), 2000u);
    EXPECT_EQ(first.hashes, second.hashes);
    EXPECT_EQ(first.draws, second.draws);

    // The game had something in it: shots, coins, heals and lost lives.
    const harness::GameState& end = first.record.frames.back().state;
    EXPECT_LE(end.lives, 0);
    EXPECT_GT(end.kills, 10.0f);
    EXPECT_GT(end.score, int32_t(end.kills)) << "coins were caught";
    EXPECT_GT(end.next_heal_score, 30) << "a heal fell";
    std::printf("scripted game: %zu frames, score %d, kills %.0f of %.0f passes\n",
                first.hashes.size(), end.score, end.kills, end.aliens_launched);
}

TEST_F(GameTest, OtherLibrariesDrawingRandomNumbersLeaveTheGameAsItWas)
{
    // A library in the process (a sound server's client, a synthesiser)
    // calling the C library's random functions from a thread of its own
    // while a game runs: the game draws the same numbers and shows the same
    // frames.
    Replay quiet = play_scripted_game();
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (unsigned n = 0; !done; ++n) {
            ::srand(n);
            (::srandom)(n + 1);
            (void)::rand();
            (void)(::random)();
        }
    });
    Replay busy = play_scripted_game();
    done = true;
    other.join();
    ASSERT_TRUE(quiet.record.returned);
    EXPECT_EQ(quiet.hashes, busy.hashes);
    EXPECT_EQ(quiet.draws, busy.draws);
}
