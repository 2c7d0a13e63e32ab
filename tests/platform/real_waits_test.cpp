// The waits with the real backend and its clock: the frame timer counts at
// the rate of the rules, a wait ends at its deadline on that clock and never
// before it, frames keep the pace; the pause holds them; a request to quit
// from another thread ends a long one at once. Runs under Xvfb (SDL's
// video starts with the library), one process for all cases.
//
// The bounds come from what the clock guarantees, so that a loaded machine
// cannot break them: a wait ends no earlier than its deadline (and how much
// later is up to the machine), and a reading of the count between two
// readings of CLOCK_MONOTONIC happened between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/allegro312.h"
#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/time/quit_request.h"
#include "platform/time/wait.h"
#include "shell/tick_timer.h"

namespace {
double ms_since(int64_t t0) { return double(monotonic_ns() - t0) * 1e-6; }
// The rules' frame timer: 1193181 / 3200 periods a second.
constexpr double kRuleHz = 1193181.0 / 3200;
constexpr double kTickMs = 1000.0 / kRuleHz;

struct RealWaits : ::testing::Test {
    // Once a process: a repeated or shuffled run sets the suite up again,
    // and the library is started once (the library timers' case may have
    // started it and its timer before).
    static void SetUpTestSuite()
    {
        static const bool started = [] {
            if (!timer_driver) {
                allegro_init();
                install_timer();
            }
            install_keyboard();
            install_tick_timer();
            return true;
        }();
        (void)started;
    }
    void SetUp() override { clear_quit_request(); }
};

// tick_count read between two readings of the clock that are at most
// 0.2 ms apart (tried again when the thread was interrupted between them).
struct Reading {
    int count;
    int64_t after_ns, before_ns;  // the clock before and after the count
};
Reading read_count()
{
    for (;;) {
        const int64_t before = monotonic_ns();
        const int count = tick_count;
        const int64_t after = monotonic_ns();
        if (after - before < 200000) return {count, before, after};
    }
}
}  // namespace

TEST_F(RealWaits, TheFrameTimerCountsAtTheRulesRate)
{
    // Two readings two seconds or more apart: the count's rate lies between
    // its change, give or take the period each reading can fall in, over the
    // longest and the shortest time that can have passed between them.
    tick_count = 0;
    const Reading a = read_count();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Reading b = read_count();
    const double periods = b.count - a.count;
    const double lowest = (periods - 1) / (double(b.after_ns - a.before_ns) * 1e-9);
    const double highest = (periods + 1) / (double(b.before_ns - a.after_ns) * 1e-9);
    std::printf("the frame timer: %.0f periods, %.2f to %.2f a second (the rules: %.2f)\n", periods,
                lowest, highest, kRuleHz);
    // A few per cent off is a game a player notices as slower or faster.
    EXPECT_GT(lowest, kRuleHz * 0.99) << "the frame timer runs slow";
    EXPECT_LT(highest, kRuleHz * 1.01) << "the frame timer runs fast";
}

TEST_F(RealWaits, AWaitEndsWhenItsThresholdFallsDueAndNotBefore)
{
    int64_t t0 = monotonic_ns();
    tick_count = 0;
    wait_ticks(37);
    // The reset fell somewhere inside a period: 36 whole periods at least.
    EXPECT_GE(ms_since(t0), 36 * kTickMs);
    EXPECT_GE(tick_count, 37);
}

TEST_F(RealWaits, FramesOfWaitAndResetKeepThePaceAndNeverEndEarly)
{
    // wait_ticks_and_reset as its two halves, so that each frame's lateness
    // shows: the count the wait ended at, past its threshold of 10.
    constexpr int kFrames = 30;
    std::vector<int> late;
    int periods = 0;
    const int64_t t0 = monotonic_ns();
    tick_count = 0;  // after t0: the first period counted ends after t0 + one period
    for (int i = 0; i < kFrames; ++i) {
        wait_ticks(10);
        const int ended_at = tick_count;
        late.push_back(ended_at - 10);
        periods += ended_at;
        tick_count = 0;
    }
    const double took = ms_since(t0);
    EXPECT_GT(took, (periods - 1) * kTickMs) << "frames shorter than their periods";
    // A wait that ends as it falls due finds the count at 10; on a loaded
    // machine some end a period or more later, but not every one. A wait
    // that oversleeps every time makes every frame longer: the game slows.
    EXPECT_EQ(*std::min_element(late.begin(), late.end()), 0)
        << "no frame ended in the period it fell due: the waits oversleep";
    EXPECT_EQ(periods, kFrames * 10 + std::accumulate(late.begin(), late.end(), 0));
}

TEST_F(RealWaits, AHeldTimerHoldsTheWaitUntilReleased)
{
    // The pause comes while the wait is under way, and lasts 200 ms by the
    // pausing thread's own clock.
    constexpr int kWait = 100;  // 268 ms of ticks
    std::atomic<int> held_at{-1};
    std::atomic<int64_t> held_ns{0};
    std::thread pause([&] {
        while (tick_count < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        held_at = tick_count;
        tick_clock_hold(true);
        const int64_t from = monotonic_ns();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held_ns = monotonic_ns() - from;
        tick_clock_hold(false);
    });
    const int64_t t0 = monotonic_ns();
    reset_and_wait_ticks(kWait);
    const double took = ms_since(t0);
    pause.join();
    ASSERT_LT(held_at, kWait) << "the pause came after the wait had ended";
    EXPECT_GE(took, double(held_ns) * 1e-6 + (kWait - 1) * kTickMs);
    EXPECT_GE(tick_count, kWait);
}

TEST_F(RealWaits, AQuitRequestFromAnotherThreadEndsALongWait)
{
    std::atomic<int64_t> asked{0};
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        asked = monotonic_ns();
        request_quit();
    });
    EXPECT_THROW(reset_and_wait_ticks(10000), QuitRequest);  // 26.8 s of ticks
    closer.join();
    EXPECT_LT(ms_since(asked), 5000) << "the wait went on after the request";
}

TEST_F(RealWaits, AKeyDeliveredDuringAKeyWaitIsRead)
{
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        simulate_keypress(KEY_A << 8 | 'a');
        wake_waiting_loop();
    });
    // No window yet: the key read would ask the terminal, so read the
    // library's buffer the way the key read does once the window is open.
    while (!keypressed()) wait_pass();
    typist.join();
    int scancode = 0;
    EXPECT_EQ(ureadkey(&scancode), 'a');
    EXPECT_EQ(scancode, KEY_A);
}
