#include "platform/internal/clock/deadline_sleep.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>

namespace {
std::atomic<bool> wake_pending{false};
std::atomic<bool> installed{false};
// Set while the sleeper is between its flag test and the end of its sleep:
// only then is the signal sent, so no other system call of that thread is
// ever interrupted by a wake.
std::atomic<bool> sleeping{false};
pthread_t sleeper;
// The deadline of the sleep in progress; the wake signal's handler, which
// runs on the sleeping thread itself, moves it to the past.
timespec pending_due{};

int wake_signal() { return SIGRTMIN + 3; }

extern "C" void on_wake_signal(int)
{
    pending_due.tv_sec = 0;
    pending_due.tv_nsec = 0;
}
}  // namespace

void sleeper_install()
{
    sleeper = pthread_self();
    struct sigaction sa {};
    sa.sa_handler = on_wake_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the signal must end clock_nanosleep
    sigaction(wake_signal(), &sa, nullptr);
    installed.store(true);
}

bool sleep_until_ns(int64_t due_ns)
{
    pending_due.tv_sec = time_t(due_ns / 1000000000);
    pending_due.tv_nsec = long(due_ns % 1000000000);
    // The deadline is in place before the flag is tested, so a handler that
    // runs after the test sees it and can move it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    sleeping.store(true);
    if (wake_pending.exchange(false)) {
        sleeping.store(false);
        return true;
    }
    int r = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &pending_due, nullptr);
    sleeping.store(false);
    if (r == EINTR || wake_pending.load()) {
        wake_pending.store(false);
        return true;
    }
    return false;
}

void wake_sleeper()
{
    wake_pending.store(true);
    if (installed.load() && sleeping.load()) pthread_kill(sleeper, wake_signal());
}
