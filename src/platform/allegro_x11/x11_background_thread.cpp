#include "platform/allegro_x11/x11_background_thread.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/internal/clock/tick_clock.h"

namespace {
constexpr int64_t kBackgroundPeriodNs = 10 * 1000 * 1000;
constexpr int64_t kMaxOwedNs = 18 * 1000 * 1000;
constexpr int kMaxCallbacks = 16;

bg_func callbacks[kMaxCallbacks];
int callback_count = 0;  // highest used entry + 1
pthread_t thread;
std::atomic<bool> thread_alive{false};
pthread_mutex_t cli_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cli_cond = PTHREAD_COND_INITIALIZER;
int cli_count = 0;  // "interrupts disabled" depth: callbacks wait while > 0

// The library's own accounting, with one sleep to the next period owed in
// place of its 1 ms polls: the callbacks run once for each 10 ms passed, and
// a late thread makes up at most 18 ms, so the sound driver (10 ms of sound
// a call) keeps time without a burst after a long stall.
void* background(void*)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    int64_t last = monotonic_ns();
    int64_t owed = 0;  // time passed that no run of the callbacks has used
    while (thread_alive.load()) {
        int64_t due = last + (kBackgroundPeriodNs - owed);
        timespec at{time_t(due / 1000000000), long(due % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
        int64_t now = monotonic_ns();
        owed = std::min(owed + (now - last), kMaxOwedNs);
        last = now;
        while (owed >= kBackgroundPeriodNs) {
            owed -= kBackgroundPeriodNs;
            pthread_mutex_lock(&cli_mutex);
            while (cli_count > 0) pthread_cond_wait(&cli_cond, &cli_mutex);
            for (int i = 0; i < callback_count; ++i)
                if (callbacks[i]) callbacks[i](1);
            pthread_mutex_unlock(&cli_mutex);
        }
    }
    return nullptr;
}

void bg_enable()
{
    pthread_mutex_lock(&cli_mutex);
    if (--cli_count == 0) pthread_cond_signal(&cli_cond);
    pthread_mutex_unlock(&cli_mutex);
}

void bg_disable()
{
    pthread_mutex_lock(&cli_mutex);
    ++cli_count;
    pthread_mutex_unlock(&cli_mutex);
}

int bg_disabled() { return cli_count; }

int bg_init()
{
    for (bg_func& f : callbacks) f = nullptr;
    callback_count = 0;
    cli_count = 0;
    thread_alive.store(true);
    if (pthread_create(&thread, nullptr, background, nullptr) != 0) {
        thread_alive.store(false);
        return -1;
    }
    return 0;
}

void bg_exit()
{
    if (!thread_alive.exchange(false)) return;
    pthread_join(thread, nullptr);
}

// The newest callback runs first: a MIDI driver that feeds the mixer
// (mixer_feed.cpp) registers after the digital driver whose callback
// mixes, and renders what that very pass mixes.
int bg_register(bg_func f)
{
    bg_disable();
    int r = -1;
    if (callback_count < kMaxCallbacks) {
        for (int i = callback_count; i > 0; --i) callbacks[i] = callbacks[i - 1];
        callbacks[0] = f;
        ++callback_count;
        r = 0;
    }
    bg_enable();
    return r;
}

int remove_callback(bg_func f)
{
    int i = 0;
    while (i < callback_count && callbacks[i] != f) ++i;
    if (i == callback_count) return -1;
    callbacks[i] = nullptr;
    while (callback_count > 0 && !callbacks[callback_count - 1]) --callback_count;
    return 0;
}

int bg_unregister(bg_func f)
{
    // A callback that ends the program (the X close handler may) unregisters
    // from inside the thread, with the mutex already held.
    if (thread_alive.load() && pthread_equal(pthread_self(), thread)) return remove_callback(f);
    bg_disable();
    int r = remove_callback(f);
    bg_enable();
    return r;
}
}  // namespace

void x11_take_over_background_thread()
{
    auto* manager = x11_symbol<bg_manager>("_bg_man_pthreads");
    if (!manager) return;
    manager->init = bg_init;
    manager->exit = bg_exit;
    manager->register_func = bg_register;
    manager->unregister_func = bg_unregister;
    manager->enable_interrupts = bg_enable;
    manager->disable_interrupts = bg_disable;
    manager->interrupts_disabled = bg_disabled;
}
