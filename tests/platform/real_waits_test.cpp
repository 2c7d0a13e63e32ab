// The waits with the real backend: they end at their deadline on the
// frame timer's clock, never before it; the pause holds them; a request to
// quit from another thread ends a long one at once. Runs under Xvfb (the
// game library's X11 system), one process for all cases.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/allegro312.h"
#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/time/quit_request.h"
#include "platform/time/wait.h"
#include "shell/tick_timer.h"

namespace {
double ms_since(int64_t t0) { return double(monotonic_ns() - t0) * 1e-6; }
constexpr double kTickMs = 1000.0 / kTickHz;

struct RealWaits : ::testing::Test {
    static void SetUpTestSuite()
    {
        allegro_init();
        install_timer();
        install_keyboard();
        install_tick_timer();
    }
    void SetUp() override { clear_quit_request(); }
};
}  // namespace

TEST_F(RealWaits, AWaitEndsWhenItsThresholdFallsDueAndNotBefore)
{
    tick_count = 0;
    int64_t t0 = monotonic_ns();
    wait_ticks(37);
    // The reset fell somewhere inside a period: 36 whole periods at least.
    EXPECT_GE(ms_since(t0), 36 * kTickMs);
    EXPECT_GE(tick_count, 37);

    // Frames of wait and reset keep the timer's pace on average.
    wait_ticks_and_reset(10);
    t0 = monotonic_ns();
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) {
        wait_ticks_and_reset(10);
        EXPECT_LT(tick_count, 10);
    }
    double mean = ms_since(t0) / kFrames;
    EXPECT_GE(mean, 10 * kTickMs - 0.01);
    EXPECT_LT(mean, 10 * kTickMs * 3) << "waits that oversleep (or a very loaded machine)";
}

TEST_F(RealWaits, AHeldTimerHoldsTheWaitUntilReleased)
{
    std::thread pause([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tick_clock_hold(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tick_clock_hold(false);
    });
    int64_t t0 = monotonic_ns();
    reset_and_wait_ticks(20);  // 53.6 ms of ticks, and the pause on top
    double took = ms_since(t0);
    pause.join();
    EXPECT_GE(took, 200 + 19 * kTickMs - 10);
    EXPECT_GE(tick_count, 20);
}

TEST_F(RealWaits, AQuitRequestFromAnotherThreadEndsALongWait)
{
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        request_quit();
    });
    int64_t t0 = monotonic_ns();
    EXPECT_THROW(reset_and_wait_ticks(10000), QuitRequest);  // 26.8 s of ticks
    closer.join();
    EXPECT_LT(ms_since(t0), 5000);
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
