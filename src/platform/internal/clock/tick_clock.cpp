/*
 * Works out a period count on demand as base plus the periods that fit between origin_ns and now,
 * with the elapsed time multiplied by speed. A nonzero held_since stands in for now, which is what
 * freezes the count. The tick_clock functions take clock_mutex before touching this state, and
 * periods_at relies on its caller holding it.
 */
#include "platform/internal/clock/tick_clock.h"

#include <time.h>

#include <limits>
#include <mutex>

#include "rules/timing.h"

namespace {
constexpr int64_t kNsPerSecond = 1000000000;

std::mutex clock_mutex;
long period_pit = 0;     // 0 until started
int64_t origin_ns = 0;   // monotonic time of the count `base`, moved on by each hold
int64_t held_since = 0;  // monotonic time the hold began, 0 when not held
int64_t base = 0;        // the count at origin_ns
int speed = 1;           // periods counted per period of real time

int64_t periods_at(int64_t t)
{
    return base + (t <= origin_ns ? 0 : periods_in((t - origin_ns) * speed, period_pit));
}
}  // namespace

int64_t periods_in(int64_t ns, long pit_ticks)
{
    // ns * 1193181 overflows 64 bits after about 89 days: work in 128.
    __int128 num = __int128(ns) * kPitHz;
    __int128 den = __int128(pit_ticks) * kNsPerSecond;
    return int64_t(num / den);
}

int64_t ns_of_periods(int64_t periods, long pit_ticks)
{
    __int128 num = __int128(periods) * pit_ticks * kNsPerSecond;
    // Rounds up so that the period has really passed: with one tick a period, 838 ns still count 0
    // periods and 839 ns count 1.
    return int64_t((num + kPitHz - 1) / kPitHz);
}

int64_t monotonic_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

void tick_clock_start(long pit_ticks)
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    period_pit = pit_ticks;
    origin_ns = monotonic_ns();
    base = 0;
    // A restart during a hold stays held, but from the new origin, so the count reads 0 until the
    // release.
    if (held_since) held_since = origin_ns;
}

int64_t tick_clock_now()
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    if (!period_pit) return 0;
    return periods_at(held_since ? held_since : monotonic_ns());
}

int64_t tick_clock_due_ns(int64_t period)
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    if (held_since || !period_pit) return std::numeric_limits<int64_t>::max();
    if (period <= base) return origin_ns;
    int64_t ns = ns_of_periods(period - base, period_pit);
    // Rounds up again: at speed 4, 10 ns of counted time need 3 ns of real time, as 2 would give
    // only 8.
    return origin_ns + (ns + speed - 1) / speed;
}

void tick_clock_set_speed(int periods_per_period)
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    if (periods_per_period == speed || !period_pit) {
        speed = periods_per_period;
        return;
    }
    int64_t t = held_since ? held_since : monotonic_ns();
    // Periods counted so far are banked at the old speed before the origin moves; otherwise the
    // new speed would apply to past time too.
    base = periods_at(t);
    origin_ns = t;
    speed = periods_per_period;
}

int tick_clock_speed()
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    return speed;
}

void tick_clock_set_held(bool held)
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    int64_t now = monotonic_ns();
    if (held && !held_since) {
        held_since = now;
    } else if (!held && held_since) {
        // Takes the hold out of the elapsed time: held from 5 s to 8 s, an origin of 1 s becomes 4
        // s, and 4 s have elapsed both before and after.
        origin_ns += now - held_since;
        held_since = 0;
    }
}

bool tick_clock_held()
{
    std::lock_guard<std::mutex> lock(clock_mutex);
    return held_since != 0;
}
