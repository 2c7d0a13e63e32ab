// The frame timer's clock: whole periods of `pit_ticks` PIT ticks (kPitHz)
// counted on CLOCK_MONOTONIC from the moment the timer is installed. Nothing
// runs per period: the count is worked out whenever it is read, so it is
// exact at any moment, costs nothing between reads, and has no increment
// that a reset could race with.
//
// Holding the clock (the pause) freezes the count: while held, no period
// falls due; on release the origin moves on by the time spent held, so the
// count goes on from where it stopped. Any thread may hold, release or read.
#pragma once

#include <cstdint>

// Whole periods in `ns` nanoseconds, and the first nanosecond at which
// `periods` whole periods have passed (the exact inverse: periods_in(ns) >= p
// exactly when ns >= ns_of_periods(p)).
int64_t periods_in(int64_t ns, long pit_ticks);
int64_t ns_of_periods(int64_t periods, long pit_ticks);

// CLOCK_MONOTONIC in nanoseconds.
int64_t monotonic_ns();

// Starts (or restarts) the clock now, at one period per pit_ticks.
void tick_clock_start(long pit_ticks);
// Periods since the start, time spent held left out; 0 before the start.
int64_t tick_clock_now();
// The CLOCK_MONOTONIC time (ns) at which period `period` falls due; INT64_MAX
// while the clock is held (it falls due only after the release).
int64_t tick_clock_due_ns(int64_t period);
// Freezes (true) or restarts (false) the count; repeated calls are harmless.
void tick_clock_set_held(bool held);
bool tick_clock_held();
// From now on counts `periods_per_period` periods for each period of real
// time (4 while a replay plays fast); the count goes on from where it is.
void tick_clock_set_speed(int periods_per_period);
int tick_clock_speed();
