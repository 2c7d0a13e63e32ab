// The game's random sequence: the C library's generator and start, on a
// state that no other caller of the library's random functions can move.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "harness.h"
#include "platform/random/game_random.h"

// The C library's own functions are called as (::random)() and
// (::srandom)(n): the game's names for them are macros of allegro312.h.
namespace {

// glibc's own state after srandom(seed), as setstate() hands it back.
std::vector<uint8_t> library_state_after_srandom(unsigned seed)
{
    alignas(8) static char scratch[128];
    static random_data scratch_data;
    (::srandom)(seed);
    initstate_r(1, scratch, sizeof scratch, &scratch_data);
    char* current = ::setstate(scratch);
    std::vector<uint8_t> state(current, current + 128);
    ::setstate(current);
    return state;
}

TEST(GameRandom, IsTheLibrarysSequenceFromTheLibrarysStart)
{
    // random() starts as if seeded with 1: the same table, the same draws.
    game_srandom(1);
    EXPECT_EQ(game_random_state(), library_state_after_srandom(1));
    std::vector<long> game, library;
    (::srandom)(1);
    for (int i = 0; i < 5000; ++i) {
        game.push_back(game_random());
        library.push_back((::random)());
    }
    EXPECT_EQ(game, library);
    EXPECT_EQ(game, harness::random_sequence(0, 5000));

    game_srandom(77);
    (::srandom)(77);
    EXPECT_EQ(game_random(), (::random)()) << "srandom seeds it as the library does";
}

TEST(GameRandom, ItsStateGivesTheSameDrawsAgain)
{
    game_srandom(1);
    for (int i = 0; i < 37; ++i) game_random();  // some place in the sequence
    std::vector<uint8_t> state = game_random_state();
    std::vector<long> first;
    for (int i = 0; i < 100; ++i) first.push_back(game_random());
    // Capturing does not move the sequence.
    std::vector<uint8_t> again = game_random_state();
    long next = game_random();
    ASSERT_TRUE(game_set_random_state(again));
    EXPECT_EQ(game_random(), next);

    ASSERT_TRUE(game_set_random_state(state));
    std::vector<long> second;
    for (int i = 0; i < 100; ++i) second.push_back(game_random());
    EXPECT_EQ(first, second);
    EXPECT_EQ(state.size(), 128u);
    EXPECT_EQ(harness::random_sequence(37, 100), first);
}

TEST(GameRandom, OnlyStatesTheLibraryCouldHaveWrittenAreTaken)
{
    game_srandom(1);
    std::vector<uint8_t> good = game_random_state();
    EXPECT_TRUE(game_random_state_valid(good));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> past_end = good;
    past_end[0] = 3 + 5 * 31;  // type 3, a rear index past its 31 words
    std::vector<uint8_t> short_table = good;
    short_table.resize(64);  // says type 3, holds type 2's size
    const Case cases[] = {
        {"no header", {}},
        {"a rear index past the table", past_end},
        {"a table shorter than its type", short_table},
        {"type 0, which has no table", {0, 0, 0, 0}},
    };
    long next = harness::random_sequence(0, 1)[0];
    for (const Case& c : cases) {
        EXPECT_FALSE(game_random_state_valid(c.bytes)) << c.what;
        EXPECT_FALSE(game_set_random_state(c.bytes)) << c.what;
    }
    EXPECT_EQ(game_random(), next) << "a refused state leaves the sequence as it was";
}

TEST(GameRandom, OtherCallersOfTheLibraryCannotMoveIt)
{
    // A sound server's client or a synthesiser drawing and reseeding from
    // another thread while the game draws.
    std::atomic<bool> done{false};
    std::atomic<long> rounds{0};
    std::thread other([&] {
        for (unsigned n = 0; !done; ++n) {
            ::srand(n);
            (::srandom)(n * 7 + 1);
            (void)(::rand() + (::random)());
            ++rounds;
        }
    });
    game_srandom(1);
    std::vector<long> game;
    // The other thread draws and reseeds between every thousand of the
    // game's draws, however the machine schedules the two.
    for (int i = 0; i < 200000; ++i) {
        if (i % 1000 == 0)
            for (long seen = rounds.load(); rounds.load() == seen;) std::this_thread::yield();
        game.push_back(game_random());
    }
    done = true;
    other.join();
    EXPECT_EQ(game, harness::random_sequence(0, 200000));
}

}  // namespace
