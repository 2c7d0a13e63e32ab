#define ALLEGRO_NO_COMPATIBILITY
#include "platform/sdl_sound/library_without_system.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include "platform/sdl_sound/sdl_sound.h"

namespace {
// A timer driver with nothing of its own: the library keeps its timers in
// its queue, which the sound's callback ticks (_handle_timer_tick).
int no_thread() { return 0; }
void nothing() {}

constexpr int kTimerId = ('S' << 24) | ('D' << 16) | ('L' << 8) | 'T';
// clang-format off
TIMER_DRIVER sound_clock = {
    kTimerId, "", "", "The sound's clock",
    no_thread, nothing,
    nullptr, nullptr, nullptr, nullptr,  // the library's own queue
    nullptr, nullptr, nullptr,           // no retrace, the library's rest
};
// clang-format on
_DRIVER_INFO timer_list[] = {{kTimerId, &sound_clock, TRUE}, {0, nullptr, 0}};

_DRIVER_INFO* timer_drivers() { return timer_list; }
// The lists move as drivers are registered: read at each call.
_DRIVER_INFO* digi_drivers() { return _unix_digi_driver_list; }
_DRIVER_INFO* midi_drivers() { return _unix_midi_driver_list; }
}  // namespace

int install_allegro_without_system(int* error, int (*atexit_fn)(void (*)()))
{
    const int r = install_allegro(SYSTEM_NONE, error, atexit_fn);
    if (r != 0) return r;
    system_driver->create_mutex = _unix_create_mutex;
    system_driver->destroy_mutex = _unix_destroy_mutex;
    system_driver->lock_mutex = _unix_lock_mutex;
    system_driver->unlock_mutex = _unix_unlock_mutex;
    _unix_driver_lists_init();
    system_driver->digi_drivers = digi_drivers;
    system_driver->midi_drivers = midi_drivers;
    system_driver->timer_drivers = timer_drivers;
    sdl_sound_register(true);
    return 0;
}
