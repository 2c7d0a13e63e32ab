// The one way the main loop sleeps: until an absolute CLOCK_MONOTONIC time
// (clock_nanosleep with TIMER_ABSTIME), ended early by wake_sleeper() from
// any thread or signal handler (a key, a window event, a quit request).
//
// The wake is a flag plus, when the thread is asleep, a signal to it. The
// flag covers a wake that comes before the sleep starts; the signal's handler
// sets the pending sleep's deadline to the past, which covers a wake that
// lands between the flag test and the system call; a wake during the call
// ends it with EINTR. So no wake is lost; one that finds the thread awake
// ends its next sleep at once, so the loop looks again.
#pragma once

#include <cstdint>

// Makes the calling thread the one that sleeps; installs the wake signal's
// handler (without SA_RESTART). Call once, before the first sleep.
void sleeper_install();
// Sleeps until `due_ns`; returns at once when a wake is pending. Returns true
// when woken, false when the deadline passed.
bool sleep_until_ns(int64_t due_ns);
// Ends the current or the next sleep. Async-signal-safe.
void wake_sleeper();
