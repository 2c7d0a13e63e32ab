// The game library's own timers (the song player's) under SYSTEM_NONE:
// they have no thread, and run on the ticks the sound's callback hands in
// for the frames each period mixes. A timer installed after an idle spell
// runs at its period counted from its installation on that clock, never a
// burst of the time before it, and a removed one never runs again. The
// sound goes to SDL's disk driver; part of the real waits' program.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/internal/clock/tick_clock.h"
#include "platform/machine.h"
#include "platform/sdl_sound/sdl_sound.h"

namespace {
// The rate the driver opens at when nothing configures another.
constexpr int64_t kRate = 44100;

std::atomic<int> periods{0};  // mixes so far, counted after each one's ticks
std::mutex runs_mutex;
std::vector<int> runs;  // the period count when each run came

void count_period() { periods.fetch_add(1); }

void on_timer()
{
    std::lock_guard<std::mutex> lock(runs_mutex);
    runs.push_back(periods.load());
}

size_t run_count()
{
    std::lock_guard<std::mutex> lock(runs_mutex);
    return runs.size();
}

// Until `n` more periods are mixed (false when the sound stalls for a minute).
bool wait_periods(int n)
{
    const int until = periods.load() + n;
    const int64_t give_up = monotonic_ns() + 60LL * 1000000000;
    while (periods.load() < until) {
        if (monotonic_ns() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
}  // namespace

TEST(LibraryTimers, RunOnTheSoundsClockFromTheirInstallationAndStopWhenRemoved)
{
    if (!system_driver) z312_allegro_init();  // run alone, without the real waits' start-up
    if (!timer_driver) {
        ASSERT_EQ(install_timer(), 0);
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    ASSERT_EQ(install_sound(kSdlDigiCard, MIDI_NONE, nullptr), 0) << allegro_error;
    sdl_sound_before_mix(count_period);
    {
        std::lock_guard<std::mutex> lock(runs_mutex);
        runs.clear();  // a repeated run's
    }
    // No user timer for a while: the sound plays on.
    ASSERT_TRUE(wait_periods(10)) << "the sound does not play";
    const long speed = MSEC_TO_TIMER(10);  // in PIT ticks
    const int installed = periods.load();
    ASSERT_EQ(install_int_ex(on_timer, speed), 0);
    ASSERT_TRUE(wait_periods(8));
    remove_int(on_timer);
    const size_t at_removal = run_count();
    // 8 periods of 23 ms: about 18 runs of 10 ms.
    ASSERT_GE(at_removal, 5u) << "the timer did not run";
    {
        // Run k needs k + 1 of its periods handed in since the installation:
        // at most the frames of the periods mixed since (the one under way
        // counted), and one tick of the part a period left over.
        std::lock_guard<std::mutex> lock(runs_mutex);
        for (size_t k = 0; k < runs.size(); ++k) {
            const int64_t mixed = runs[k] - installed + 1;
            const int64_t ticks = mixed * kSoundPeriodFrames * TIMERS_PER_SECOND / kRate + 1;
            EXPECT_LE(int64_t(k + 1) * speed, ticks) << "run " << k << " came early";
        }
    }
    ASSERT_TRUE(wait_periods(4));
    EXPECT_EQ(run_count(), at_removal) << "a removed timer ran";
    sdl_sound_before_mix(nullptr);
    remove_sound();
}
