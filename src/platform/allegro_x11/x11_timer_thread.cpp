#include "platform/allegro_x11/x11_timer_thread.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <pthread.h>
#include <signal.h>

#include <time.h>

#include <algorithm>
#include <cstdint>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/internal/clock/tick_clock.h"
#include "rules/timing.h"

namespace {
constexpr int64_t kNsPerSecond = 1000000000;
// While no user timer is installed the thread still looks this often, in
// case one came by a call that does not say so.
constexpr int64_t kIdleLookNs = kNsPerSecond;
// A thread that was held up hands the library at most this much at once
// (its tick takes an int of PIT ticks).
constexpr int64_t kMaxElapsedNs = 10 * kNsPerSecond;

// What the thread last saw of the queue: each entry's routine and period.
struct Entry {
    void (*proc)();
    void (*param_proc)(void*);
    void* param;
    long speed;
    bool operator==(const Entry& o) const
    {
        return proc == o.proc && param_proc == o.param_proc && param == o.param && speed == o.speed;
    }
};
Entry seen[MAX_TIMERS];

// Never destroyed: once the display is lost the library is not shut down,
// so the thread still waits on them at exit, where the destructor of a
// condition variable (std::condition_variable's) would wait for ever.
pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
bool alive = false;
bool looked = false;  // set by x11_timers_changed, cleared by the thread
pthread_t thread;

// Whether the queue differs from what the thread last saw, noting it.
bool queue_changed()
{
    bool changed = false;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        const TIMER_QUEUE& q = _timer_queue[i];
        const Entry e{q.proc, q.param_proc, q.param, q.speed};
        if (!(e == seen[i])) changed = true;
        seen[i] = e;
    }
    return changed;
}

bool any_user_timer()
{
    for (int i = 0; i < MAX_TIMERS; ++i)
        if ((_timer_queue[i].proc || _timer_queue[i].param_proc) && _timer_queue[i].speed > 0)
            return true;
    return false;
}

// The library's own loop: the time since the last tick, in PIT ticks, to
// _handle_timer_tick, which runs what fell due and says how long until the
// next (at most 0x8000 ticks). The nanoseconds a tick does not use are
// carried to the next one rather than dropped.
void* timer_thread(void*)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    pthread_mutex_lock(&mutex);
    int64_t last = monotonic_ns();
    int64_t wait_ns = 0;
    while (alive) {
        const bool idle = !any_user_timer();
        const int64_t due = last + (idle ? kIdleLookNs : wait_ns);
        const timespec at{time_t(due / kNsPerSecond), long(due % kNsPerSecond)};
        while (alive && !looked &&
               pthread_cond_clockwait(&changed, &mutex, CLOCK_MONOTONIC, &at) == 0) {}
        looked = false;
        if (!alive) break;
        const int64_t now = monotonic_ns();
        // A timer installed while none ran starts from now, as it would
        // with the library's thread ticking every 27.5 ms: the idle time is
        // not handed to it as ticks already passed.
        if (idle) last = now;
        if (!any_user_timer()) continue;
        const int64_t elapsed = std::min(now - last, kMaxElapsedNs);
        const int64_t ticks = periods_in(elapsed, 1);
        last += ns_of_periods(ticks, 1);
        if (now - last > kMaxElapsedNs) last = now;
        pthread_mutex_unlock(&mutex);
        const long next = _handle_timer_tick(int(ticks));
        pthread_mutex_lock(&mutex);
        wait_ns = ns_of_periods(std::max(1L, next), 1);
    }
    pthread_mutex_unlock(&mutex);
    return nullptr;
}

int timer_init()
{
    pthread_mutex_lock(&mutex);
    alive = true;
    looked = false;
    const bool started = pthread_create(&thread, nullptr, timer_thread, nullptr) == 0;
    if (!started) alive = false;
    pthread_mutex_unlock(&mutex);
    return started ? 0 : -1;
}

void timer_exit()
{
    pthread_mutex_lock(&mutex);
    const bool was_alive = alive;
    alive = false;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&mutex);
    if (was_alive) pthread_join(thread, nullptr);
}
}  // namespace

void x11_take_over_timer_thread()
{
    auto* driver = x11_symbol<TIMER_DRIVER>("timerdrv_unix_pthreads");
    if (!driver) return;
    driver->init = timer_init;
    driver->exit = timer_exit;
}

void x11_timers_changed()
{
    pthread_mutex_lock(&mutex);
    // A song asked for while none can play (no sound) changes nothing:
    // the thread is not woken for it, every frame of a game.
    if (alive && queue_changed()) {
        looked = true;
        pthread_cond_broadcast(&changed);
    }
    pthread_mutex_unlock(&mutex);
}
