// The one interface between the platform layer and a backend: the machine
// calls of machine.h, which the game's 3.12 names reach, and the hooks the
// platform layer's clock, pause and waits call.
//
// Two backends implement every call of both headers, and a program links
// exactly one:
//  - sdl/, the real one: SDL2's window, keys, sound and pads, real time,
//    the game library under SYSTEM_NONE;
//  - tests/harness/backend_harness.cpp, the test one: no system driver, time
//    that advances only when a waiting loop asks, keys from the test.
// All are object libraries linked whole into their programs, and each
// defines kBackendName, so a program that links two fails to link with a
// duplicate symbol instead of silently taking one.
//
// Game code never includes this header: it calls the 3.12 names of
// allegro312.h and the waits of time/wait.h. A new machine feature (a
// setting, a hotkey, an input device, a display mode) goes behind this
// interface: declare it here, implement it in the real backend, stub it in
// the test backend, test it (see src/platform/README.md).
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

extern const char* const kBackendName;

// ---- the frame timer ------------------------------------------------------------------
// The frame timer's periods since install_int_ex started it (0 before), the
// time it was held left out. The real backend reads CLOCK_MONOTONIC; the
// test backend counts the passes of its waiting loops.
int64_t backend_timer_ticks();

// ---- the pause and early wakes ------------------------------------------------------
// Freezes (true) or restarts (false) the frame timer: while held no tick
// counts toward the game and no tick wait ends; on release the count goes on
// from where it stopped (the timer's origin moves on by the time held). Any
// thread may call it; it wakes the waiting loop so that a wait in progress
// looks at its deadline again.
void tick_clock_hold(bool held);
// Ends the main loop's current sleep early (or the next one, when it is
// awake): its loop then tests its condition again and sleeps on. Every input
// source calls it after it delivers something (the keyboard callback, a pad
// thread, the window's close button, the quit signals). Safe from any thread
// and from a signal handler.
void wake_waiting_loop();
// Required. Holds the song where it is, and lets it go on (the pause).
void z312_midi_pause();
void z312_midi_resume();

// ---- the picture ---------------------------------------------------------------------
// The palette the game's picture is shown with: the last set_pallete, or
// where the last fade ended. (The library's own copy, get_palette, starts
// again from its default each time the window is opened anew, as a
// fullscreen toggle does.)
void backend_shown_palette(RGB* out);

// The desktop's room for the window: its work area (the desktop less its
// panels) and the size the window manager's frame adds to a window, once a
// window has had one (frame_known). The real backend reads them from the
// window manager's hints, or takes the whole desktop with no frame known;
// the test backend gives what a test set (harness.h).
struct DesktopArea {
    int work_w = 0, work_h = 0;
    int frame_w = 0, frame_h = 0;  // left + right, top + bottom
    bool frame_known = false;
};
DesktopArea backend_desktop_area();

// ---- input --------------------------------------------------------------------------
// The name of the pad plugged in first, as the pad library knows it, or ""
// when none is (the test backend has none).
std::string backend_pad_name();

// A start-up that failed waits for a key, and there is no terminal to show
// its log on (console_on_terminal): shows the console's text screen in a
// window (internal/display/text_screen.h), waits there for a key as the
// console would, and returns it. The window stays until the program leaves
// the game library. 0 when no window opens (the test backend opens none).
int backend_console_key();

// ---- the waits ------------------------------------------------------------------------
// True once the graphics mode has opened the game's window: from then on keys
// come from the game library's keyboard, before it from the terminal.
bool backend_has_window();

// The waits of time/wait.h run the steps every backend shares (the request
// to quit, the pause) and call these at fixed points of each wait:
//   wait_begin(ticks): quit? - backend_wait_begin(ticks) - quit? - the pause
//                      - backend_present()
//   wait_pass():       backend_poll_input() - quit? - the pause
//                      - backend_sleep() - quit?

// A tick wait for the given threshold is about to begin: the picture of the
// frame is complete.
void backend_wait_begin(int ticks);
// Reads the input that no callback of the library delivers (the real
// backend's pads, a playback's controls). May throw (a playback ends).
void backend_poll_input();
// Shows the picture of `screen` (the real backend presents it in its window).
void backend_present();
// Gives the processor away until the wait may be over: the real backend
// sleeps to the tick wait's deadline, or until a key, a window event or a
// quit; the test backend advances its clock by one tick.
void backend_sleep();
