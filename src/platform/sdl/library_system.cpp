#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include "platform/sdl/library_system.h"

#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <unistd.h>

#include <cerrno>

namespace {
// ---- the keyboard: keys arrive from SDL's events -----------------------------------
int keys_init() { return 0; }
void keys_exit() {}

// autorepeat: the desktop repeats a held key itself (SDL's repeated presses),
// so the library runs no repeat timer of its own.
KEYBOARD_DRIVER keyboard_from_sdl = {
    AL_ID('S', 'D', 'L', 'K'),
    "SDL keys",
    "SDL keys",
    "SDL keys",
    TRUE,
    keys_init,
    keys_exit,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// ---- the timer: ticks from whoever calls _handle_timer_tick ------------------------
int timer_init() { return 0; }
void timer_exit() {}
void timer_rest(unsigned int ms, void (*callback)())
{
    if (callback) {
        callback();
        return;
    }
    usleep(ms * 1000u);
}

TIMER_DRIVER timer_from_caller = {
    AL_ID('S', 'D', 'L', 'T'),
    "ticks handed in",
    "ticks handed in",
    "ticks handed in",
    timer_init,
    timer_exit,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    timer_rest,
};

_DRIVER_INFO keyboard_list[] = {{AL_ID('S', 'D', 'L', 'K'), &keyboard_from_sdl, TRUE},
                                {0, nullptr, 0}};
_DRIVER_INFO timer_list[] = {{AL_ID('S', 'D', 'L', 'T'), &timer_from_caller, TRUE},
                             {0, nullptr, 0}};

_DRIVER_INFO* keyboard_drivers() { return keyboard_list; }
_DRIVER_INFO* timer_drivers() { return timer_list; }
_DRIVER_INFO* digi_drivers() { return _unix_digi_driver_list; }
_DRIVER_INFO* midi_drivers() { return _unix_midi_driver_list; }
}  // namespace

int library_system_start()
{
    // Before install_allegro: registering a sound driver needs the lists.
    _unix_driver_lists_init();
    int r = install_allegro(SYSTEM_NONE, &errno, atexit);
    if (r != 0) return r;
    system_driver->create_mutex = _unix_create_mutex;
    system_driver->destroy_mutex = _unix_destroy_mutex;
    system_driver->lock_mutex = _unix_lock_mutex;
    system_driver->unlock_mutex = _unix_unlock_mutex;
    system_driver->keyboard_drivers = keyboard_drivers;
    system_driver->timer_drivers = timer_drivers;
    system_driver->digi_drivers = digi_drivers;
    system_driver->midi_drivers = midi_drivers;
    return 0;
}
