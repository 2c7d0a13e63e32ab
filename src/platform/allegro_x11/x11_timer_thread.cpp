#include "platform/allegro_x11/x11_timer_thread.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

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

std::mutex mutex;
std::condition_variable changed;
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
    std::unique_lock<std::mutex> lock(mutex);
    int64_t last = monotonic_ns();
    int64_t wait_ns = 0;
    while (alive) {
        const bool idle = !any_user_timer();
        const int64_t due = last + (idle ? kIdleLookNs : wait_ns);
        changed.wait_until(lock,
                           std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)),
                           [] { return !alive || looked; });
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
        lock.unlock();
        const long next = _handle_timer_tick(int(ticks));
        lock.lock();
        wait_ns = ns_of_periods(std::max(1L, next), 1);
    }
    return nullptr;
}

int timer_init()
{
    std::lock_guard<std::mutex> lock(mutex);
    alive = true;
    looked = false;
    if (pthread_create(&thread, nullptr, timer_thread, nullptr) != 0) {
        alive = false;
        return -1;
    }
    return 0;
}

void timer_exit()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!alive) return;
        alive = false;
    }
    changed.notify_all();
    pthread_join(thread, nullptr);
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
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A song asked for while none can play (no sound) changes nothing:
        // the thread is not woken for it, every frame of a game.
        if (!alive || !queue_changed()) return;
        looked = true;
    }
    changed.notify_all();
}
