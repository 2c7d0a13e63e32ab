#include "platform/allegro_x11/x11_background_thread.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_input.h"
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
// The library's X input callback, which the main thread runs in its place
// (x11_input.h); null while the background thread runs it, as the library does.
// It is a static function of the X system driver (xsystem.c, a wrapper of
// _xwin_handle_input) that the driver registers while it starts, before
// any other driver can register one (the sound's come with install_sound):
// the first callback of the library registered while the system starts.
bg_func main_thread_input = nullptr;
bool claim_input = false;  // while the system starts, and the main thread reads

bool from_library(bg_func f)
{
    Dl_info mine{}, library{};
    auto* input = x11_symbol<void()>("_xwin_handle_input");
    return input && dladdr(reinterpret_cast<void*>(f), &mine) &&
           dladdr(reinterpret_cast<void*>(input), &library) && mine.dli_fbase == library.dli_fbase;
}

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
        // With no callback (no sound, the input read elsewhere) nothing is
        // due: sleep until one is registered or the thread is asked to end.
        pthread_mutex_lock(&cli_mutex);
        bool idle = false;
        while (callback_count == 0 && thread_alive.load()) {
            idle = true;
            pthread_cond_wait(&cli_cond, &cli_mutex);
        }
        pthread_mutex_unlock(&cli_mutex);
        if (idle) {
            last = monotonic_ns();
            owed = 0;
        }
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
    if (--cli_count == 0) pthread_cond_broadcast(&cli_cond);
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
    main_thread_input = nullptr;
    thread_alive.store(true);
    if (pthread_create(&thread, nullptr, background, nullptr) != 0) {
        thread_alive.store(false);
        return -1;
    }
    return 0;
}

void bg_exit()
{
    pthread_mutex_lock(&cli_mutex);
    const bool alive = thread_alive.exchange(false);
    pthread_cond_broadcast(&cli_cond);  // an idle thread looks again and ends
    pthread_mutex_unlock(&cli_mutex);
    if (alive) pthread_join(thread, nullptr);
}

// The newest callback runs first: a MIDI driver that feeds the mixer
// (mixer_feed.cpp) registers after the digital driver whose callback
// mixes, and renders what that very pass mixes.
int bg_register(bg_func f)
{
    if (claim_input && from_library(f)) {
        main_thread_input = f;
        claim_input = false;
    }
    if (f == main_thread_input) return 0;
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
    if (f == main_thread_input) return 0;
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
    claim_input = x11_input_on_main_thread();
    manager->init = bg_init;
    manager->exit = bg_exit;
    manager->register_func = bg_register;
    manager->unregister_func = bg_unregister;
    manager->enable_interrupts = bg_enable;
    manager->disable_interrupts = bg_disable;
    manager->interrupts_disabled = bg_disabled;
}

void x11_background_system_started() { claim_input = false; }
