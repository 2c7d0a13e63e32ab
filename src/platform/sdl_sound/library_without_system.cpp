#define ALLEGRO_NO_COMPATIBILITY
#include "platform/sdl_sound/library_without_system.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "platform/sdl_sound/sdl_sound.h"

namespace {
constexpr int kKeyboardId = ('S' << 24) | ('D' << 16) | ('L' << 8) | 'K';
constexpr int kTimerId = ('S' << 24) | ('D' << 16) | ('L' << 8) | 'T';

// The keyboard: keys arrive from SDL's events (_handle_key_press).
int keys_init() { return 0; }
void nothing() {}

// A timer driver with nothing of its own: the library keeps its timers in
// its queue, which the sound's callback ticks (_handle_timer_tick). Its
// rest sleeps by the machine's clock: no sound device, no ticks.
int no_thread() { return 0; }
int64_t now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
void rest_by_clock(unsigned int ms, void (*callback)())
{
    if (!callback) {
        usleep(ms * 1000u);
        return;
    }
    // rest_callback: the callback over and over until the time has passed.
    const int64_t until = now_ms() + ms;
    do callback();
    while (now_ms() < until);
}

// clang-format off
// autorepeat TRUE: the desktop repeats a held key itself (SDL's repeated
// presses), so the library runs no repeat timer of its own.
KEYBOARD_DRIVER keys_handed_in = {
    kKeyboardId, "", "", "SDL keys", TRUE,
    keys_init, nothing,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
TIMER_DRIVER sound_clock = {
    kTimerId, "", "", "The sound's clock",
    no_thread, nothing,
    nullptr, nullptr, nullptr, nullptr,  // the library's own queue
    nullptr, nullptr, rest_by_clock,     // no retrace
};
// clang-format on
_DRIVER_INFO keyboard_list[] = {{kKeyboardId, &keys_handed_in, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO timer_list[] = {{kTimerId, &sound_clock, TRUE}, {0, nullptr, 0}};

_DRIVER_INFO* keyboard_drivers() { return keyboard_list; }
_DRIVER_INFO* timer_drivers() { return timer_list; }
// The lists move as drivers are registered: read at each call.
_DRIVER_INFO* digi_drivers() { return _unix_digi_driver_list; }
_DRIVER_INFO* midi_drivers() { return _unix_midi_driver_list; }
}  // namespace

int install_allegro_without_system(int* error, int (*atexit_fn)(void (*)()))
{
    // Before install_allegro: registering a sound driver needs the lists.
    _unix_driver_lists_init();
    const int r = install_allegro(SYSTEM_NONE, error, atexit_fn);
    if (r != 0) return r;
    system_driver->create_mutex = _unix_create_mutex;
    system_driver->destroy_mutex = _unix_destroy_mutex;
    system_driver->lock_mutex = _unix_lock_mutex;
    system_driver->unlock_mutex = _unix_unlock_mutex;
    system_driver->keyboard_drivers = keyboard_drivers;
    system_driver->timer_drivers = timer_drivers;
    system_driver->digi_drivers = digi_drivers;
    system_driver->midi_drivers = midi_drivers;
    sdl_sound_register(true);
    return 0;
}
