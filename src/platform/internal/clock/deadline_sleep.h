// The one way the main loop sleeps: until an absolute CLOCK_MONOTONIC time,
// ended early by wake_sleeper() from any thread or signal handler (a key, a
// window event, a quit request), or by a file descriptor that has something
// to read (the display server's connection, so that input is taken the
// moment it arrives).
//
// The wake is a flag plus, when the thread is asleep, a write to an eventfd
// the sleep watches. The flag covers a wake that comes before the sleep
// starts; the sleeper raises `sleeping` before it tests the flag and the
// waker raises the flag before it tests `sleeping`, so at least one of them
// sees the other and no wake is lost. One that finds the thread awake ends
// its next sleep at once, so the loop looks again.
#pragma once

#include <cstdint>

// Makes the calling thread the one that sleeps. Call once, before the first
// sleep; calling it again is harmless.
void sleeper_install();

enum class SleepEnd { deadline, woken, readable };
// Sleeps until `due_ns`, a wake, or (when watch_fd >= 0) until watch_fd is
// readable or hung up, whichever comes first; returns at once when a wake is
// pending. Never ends before due_ns for any other reason.
SleepEnd sleep_until_ns_or_readable(int64_t due_ns, int watch_fd);
// The same without a descriptor: true when woken, false when the deadline passed.
bool sleep_until_ns(int64_t due_ns);
// Ends the current or the next sleep. Async-signal-safe.
void wake_sleeper();
