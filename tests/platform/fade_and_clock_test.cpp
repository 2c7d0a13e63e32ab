// The fades' pacing and end palette, the frame timer's clock against
// CLOCK_MONOTONIC, and the deadline sleep with its early wake.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "harness.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/palette_fade.h"

namespace {
// A clock that only moves when the fade sleeps.
struct FakeClock {
    int64_t t = 5000;
    FadeClock clock()
    {
        return {[this] { return t; }, [this](int64_t until) { t = std::max(t, until); }};
    }
};

bool same(const RGB* a, const RGB* b)
{
    for (int i = 0; i < 256; ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return true;
}
}  // namespace

TEST(Fade, SpeedFourTakesThirtyThreeRetracesAndEndsOnItsTarget)
{
    allegro_init();
    PALETTE target;
    for (int i = 0; i < 256; ++i) target[i] = RGB{uint8_t(i % 64), uint8_t(63 - i % 64), 40, 0};
    for (bool in : {true, false}) {
        const RGB* from = in ? black_palette : target;
        const RGB* to = in ? target : black_palette;
        FakeClock fake;
        std::vector<std::vector<RGB>> shown;
        fade_between(
            from, to, 4, [&](const RGB* p) { shown.emplace_back(p, p + 256); }, fake.clock());
        double seconds = double(fake.t - 5000) * 1e-9;
        EXPECT_NEAR(seconds, 33.0 / 70, 1e-6);
        EXPECT_GE(seconds, 0.46);
        EXPECT_LE(seconds, 0.50);
        ASSERT_EQ(shown.size(), 33u);  // positions 0, 2, ..., 62, then the target
        // The steps are the library's own interpolation at positions 0, 2, ...
        PALETTE step;
        for (int i : {0, 15, 31}) {
            fade_interpolate(from, to, step, 2 * i, 0, 255);
            EXPECT_TRUE(same(shown[size_t(i)].data(), step)) << i;
        }
        EXPECT_TRUE(same(shown.back().data(), to));
    }
}

TEST(Fade, EverySpeedEndsOnTheTargetAfterItsSteps)
{
    allegro_init();
    for (int speed : {1, 2, 3, 8, 64}) {
        FakeClock fake;
        const RGB* last = nullptr;
        int count = 0;
        fade_between(
            black_palette, default_palette, speed,
            [&](const RGB* p) {
                last = p;
                ++count;
            },
            fake.clock());
        int steps = 0;
        while (steps * speed / 2 < 64) ++steps;
        EXPECT_EQ(count, steps + 1) << speed;
        EXPECT_TRUE(same(last, default_palette)) << speed;
        EXPECT_EQ(fake.t - 5000, (steps + 1) * kRetraceNs) << speed;
    }
}

TEST(TickClock, PeriodsAndTheirDeadlinesAreExactInverses)
{
    for (int64_t p :
         {int64_t(0), int64_t(1), int64_t(10), int64_t(373), int64_t(372870), int64_t(1) << 40}) {
        int64_t ns = ns_of_periods(p, 3200);
        EXPECT_EQ(periods_in(ns, 3200), p);
        if (ns > 0) {
            EXPECT_EQ(periods_in(ns - 1, 3200), p - 1);
        }
    }
    // 1193181 / 3200 periods a second: 372.87 Hz, 2.6819 ms each.
    EXPECT_EQ(periods_in(1000000000, 3200), 372);
    EXPECT_EQ(periods_in(int64_t(3200) * 1000000000, 3200), 1193181);
    EXPECT_EQ(ns_of_periods(10, 3200), 26819067);  // 10 ticks: 26.819 ms
}

TEST(TickClock, TheCountFollowsTheMonotonicClockAndStopsWhileHeld)
{
    int64_t before = monotonic_ns();
    tick_clock_start(3200);
    int64_t after = monotonic_ns();
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        int64_t t0 = monotonic_ns();
        int64_t n = tick_clock_now();
        int64_t t1 = monotonic_ns();
        EXPECT_GE(n, periods_in(t0 - after, 3200));
        EXPECT_LE(n, periods_in(t1 - before, 3200));
    }
    // The deadline of a period is when the count reaches it.
    int64_t next = tick_clock_now() + 3;
    int64_t due = tick_clock_due_ns(next);
    while (monotonic_ns() < due) std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_GE(tick_clock_now(), next);

    tick_clock_set_held(true);
    int64_t held = tick_clock_now();
    EXPECT_EQ(tick_clock_due_ns(held + 1), INT64_MAX);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(tick_clock_now(), held);
    int64_t released_at = monotonic_ns();
    tick_clock_set_held(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int64_t n = tick_clock_now();
    int64_t since = monotonic_ns() - released_at;
    EXPECT_GE(n, held);
    EXPECT_LE(n, held + periods_in(since, 3200) + 1) << "the held time counted";
}

TEST(DeadlineSleep, NeverEndsBeforeItsDeadlineUnlessWoken)
{
    sleeper_install();
    for (int64_t ms : {1, 5, 20}) {
        int64_t due = monotonic_ns() + ms * 1000000;
        EXPECT_FALSE(sleep_until_ns(due));
        EXPECT_GE(monotonic_ns(), due);
    }
    // A deadline already past returns at once.
    EXPECT_FALSE(sleep_until_ns(monotonic_ns() - 1000));
}

TEST(DeadlineSleep, AWakeFromAnotherThreadEndsItEarly)
{
    sleeper_install();
    for (int round = 0; round < 20; ++round) {
        // Woken at once, just before or during the sleep: never lost.
        std::thread waker([round] {
            std::this_thread::sleep_for(std::chrono::microseconds(round * 250));
            wake_sleeper();
        });
        int64_t t0 = monotonic_ns();
        EXPECT_TRUE(sleep_until_ns(t0 + 20LL * 1000000000));
        EXPECT_LT(monotonic_ns() - t0, 10LL * 1000000000);
        waker.join();
        // A wake that found the thread awake ends only the next sleep.
        sleep_until_ns(monotonic_ns() + 1000000);
    }
    wake_sleeper();
    EXPECT_TRUE(sleep_until_ns(monotonic_ns() + 20LL * 1000000000));
    EXPECT_FALSE(sleep_until_ns(monotonic_ns() + 1000000));
}

TEST(DeadlineSleep, ADescriptorWithSomethingToReadEndsItAndNothingElseDoes)
{
    sleeper_install();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Nothing to read: the deadline ends it, never earlier.
    int64_t due = monotonic_ns() + 5 * 1000000;
    EXPECT_EQ(sleep_until_ns_or_readable(due, fds[0]), SleepEnd::deadline);
    EXPECT_GE(monotonic_ns(), due);
    // Written to from another thread during the sleep: it ends then, said so.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(write(fds[1], "x", 1), 1);
    });
    int64_t t0 = monotonic_ns();
    EXPECT_EQ(sleep_until_ns_or_readable(t0 + 20LL * 1000000000, fds[0]), SleepEnd::readable);
    EXPECT_LT(monotonic_ns() - t0, 10LL * 1000000000);
    writer.join();
    // Still unread: the next sleep ends at once; a pending wake comes first.
    EXPECT_EQ(sleep_until_ns_or_readable(monotonic_ns() + 20LL * 1000000000, fds[0]),
              SleepEnd::readable);
    wake_sleeper();
    EXPECT_EQ(sleep_until_ns_or_readable(monotonic_ns() + 20LL * 1000000000, fds[0]),
              SleepEnd::woken);
    // A connection that went away (the other end closed) ends it too: a
    // sleep on a dead display must not last to its deadline.
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[1]);
    EXPECT_EQ(sleep_until_ns_or_readable(monotonic_ns() + 20LL * 1000000000, fds[0]),
              SleepEnd::readable);
    close(fds[0]);
}

TEST(TickClock, AFastReplayCountsFourTicksForEachAndGoesOnFromWhereItWas)
{
    tick_clock_start(3200);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int64_t before = tick_clock_now();
    int64_t t0 = monotonic_ns();
    tick_clock_set_speed(4);
    EXPECT_GE(tick_clock_now(), before);
    // The deadline of a period 40 ahead is 10 periods of real time away.
    int64_t due = tick_clock_due_ns(tick_clock_now() + 40);
    EXPECT_LE(due - t0, ns_of_periods(11, 3200));
    while (monotonic_ns() < due) std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_GE(tick_clock_now(), before + 40);
    tick_clock_set_speed(1);
    int64_t n = tick_clock_now();
    EXPECT_LE(tick_clock_due_ns(n + 1) - monotonic_ns(), ns_of_periods(1, 3200));
}
