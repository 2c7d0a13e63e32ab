// The game library's own timers on the real backend's timer thread (which
// sleeps while the library has none): a timer installed after an idle spell
// runs at its period counted from its installation, never a burst of the
// time the thread slept, and a removed one never runs again. Part of the
// real waits' program (under Xvfb).
#include <allegro.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/allegro_x11/x11_timer_thread.h"
#include "platform/machine.h"
#include "platform/internal/clock/tick_clock.h"

namespace {
std::mutex calls_mutex;
std::vector<int64_t> calls;

void on_timer()
{
    std::lock_guard<std::mutex> lock(calls_mutex);
    calls.push_back(monotonic_ns());
}

size_t call_count()
{
    std::lock_guard<std::mutex> lock(calls_mutex);
    return calls.size();
}
}  // namespace

TEST(LibraryTimers, RunFromTheirInstallationAtTheirPeriodAndStopWhenRemoved)
{
    if (!timer_driver) {  // run alone, without the real waits' start-up
        z312_allegro_init();
        z312_install_timer();
    }
    ASSERT_TRUE(timer_driver != nullptr);
    {
        std::lock_guard<std::mutex> lock(calls_mutex);
        calls.clear();  // a repeated run's
    }
    const long speed = MSEC_TO_TIMER(10);  // in PIT ticks
    // No user timer for a while: the thread sleeps.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int64_t installed = monotonic_ns();
    ASSERT_EQ(install_int_ex(on_timer, speed), 0);
    x11_timers_changed();
    const int64_t give_up = installed + 60LL * 1000000000;
    while (call_count() < 5 && monotonic_ns() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    remove_int(on_timer);
    x11_timers_changed();
    const size_t at_removal = call_count();
    ASSERT_GE(at_removal, 5u) << "the timer did not run";
    {
        // Run k comes no earlier than k + 1 periods after the installation
        // (the clock's PIT ticks, counted down): a thread that handed the
        // timer its idle time would run it at once, dozens of times.
        std::lock_guard<std::mutex> lock(calls_mutex);
        for (size_t k = 0; k < calls.size(); ++k)
            EXPECT_GE(calls[k] - installed, ns_of_periods(int64_t(k + 1) * speed, 1))
                << "run " << k;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(call_count(), at_removal) << "a removed timer ran";
}
