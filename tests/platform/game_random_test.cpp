// The game's random sequence: the C library's generator and start, on a
// state that no other caller of the library's random functions can move.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

// Whether the game's draws, with nothing seeded or drawn before, are the C
// library's random() from its start, as any program that never calls
// srandom() draws it.
bool draws_the_default_sequence()
{
    set_random_filter(nullptr);
    const long first[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793};
    bool same = true;
    for (long v : first) same = same && game_random() == v;
    // and further on: the library's generator from its default start.
    alignas(8) static char table[128];
    static random_data library{};
    initstate_r(1, table, sizeof table, &library);
    for (size_t i = 0; i < std::size(first) + 5000; ++i) {
        int32_t want = 0;
        random_r(&library, &want);
        if (i >= std::size(first)) same = same && game_random() == want;
    }
    return same;
}

// The game never seeds its sequence: each run starts at one of a thousand
// places of the library's fixed default sequence. Seen in a program of its
// own (the case runs again in a new process), where nothing has drawn from
// it or seeded it yet.
TEST(GameRandom, AProgramThatNeverSeedsDrawsTheLibrarysDefaultSequence)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(draws_the_default_sequence() ? 0 : 1), ::testing::ExitedWithCode(0), "")
        << "an unseeded game does not draw the library's default sequence";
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
