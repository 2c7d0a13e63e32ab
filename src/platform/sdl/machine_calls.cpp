// The SDL backend's calls that reach the machine, apart from the window:
// the game library under SYSTEM_NONE (library_system.h), SDL's start, the
// keyboard, the frame timer on CLOCK_MONOTONIC, and the sound.
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/allegro_x11/keyboard_hooks_allegro.h"
#include "platform/allegro_x11/pads_sdl.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/replay/replay_session.h"
#include "platform/sdl/display.h"
#include "platform/sdl/library_system.h"
#include "platform/sdl/window.h"
#include "platform/time/quit_request.h"

const char* const kBackendName = "sdl";

int z312_allegro_init()
{
    set_uformat(U_ASCII);  // names and texts are 8-bit characters
    if (library_system_start() != 0) {
        std::fprintf(stderr, "zentrok: the game library did not start: %s\n",
                     printable(allegro_error).c_str());
        std::exit(1);
    }
    std::string why;
    if (!display_start(why)) {
        std::fprintf(stderr, "Zentrok needs a graphical display (%s).\n", printable(why).c_str());
        std::exit(1);
    }
    std::atexit(window_restore_screen);  // before the library's handler frees `screen`
    sleeper_install();
    install_quit_signals();
    pads_start();
    return 0;
}

void z312_allegro_exit()
{
    window_restore_screen();
    pads_stop();
    if (display_lost()) {
        // The library's shutdown touches no display here, but SDL's would.
        remove_sound();
        remove_timer();
        return;
    }
    allegro_exit();
    display_stop();
    if (!display_failed()) SDL_Quit();
}

int z312_install_timer() { return install_timer(); }

int z312_install_keyboard()
{
    int r = install_keyboard();
    if (r == 0) install_keyboard_rules();  // its key callback wakes the waits
    return r;
}

int z312_install_mouse() { return -1; }  // nothing reads the mouse

int z312_install_int_ex(void (*)(), long speed)
{
    tick_clock_start(speed);
    return 0;
}

int64_t backend_timer_ticks()
{
    // A replay played fast counts 4 ticks for each tick of real time.
    int speed = replay_clock_speed();
    if (speed != tick_clock_speed()) tick_clock_set_speed(speed);
    return tick_clock_now();
}

void tick_clock_hold(bool held)
{
    tick_clock_set_held(held);
    wake_waiting_loop();
}

void wake_waiting_loop() { wake_sleeper(); }

// No sound device of this backend's yet: the game plays silent, as on a
// machine without a sound card.
int z312_install_sound(int, int, const char*) { return -1; }
int z312_load_midi_patches() { return -1; }
int z312_play_sample(const SAMPLE*, int, int, int, int) { return -1; }
int z312_play_midi(MIDI*, int) { return -1; }
void z312_stop_midi() {}
void z312_midi_pause() {}
void z312_midi_resume() {}
