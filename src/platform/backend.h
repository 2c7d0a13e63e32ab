// The one interface between the platform layer and a backend: what the game
// asks of the machine (system, timer, keyboard, display, sound) and the
// hooks the platform layer's waits and key reads call.
//
// Two backends implement every call here, and a program links exactly one:
//  - backend_allegro.cpp, the real one: Allegro 4.4's X11 system, a window
//    scaled to the desktop, real time, real sound;
//  - tests/harness/backend_harness.cpp, the test one: no system driver, time
//    that advances only when a waiting loop asks, keys from the test.
// Both are object libraries linked whole into their programs, and each
// defines kBackendName, so a program that links both fails to link with a
// duplicate symbol instead of silently taking one.
//
// Game code never includes this header: it calls the 3.12 names of
// allegro312.h, which map onto the z312_ calls below. A new machine feature
// (a setting, a hotkey, an input device, a display mode) goes behind this
// interface: declare it here, implement it in the real backend, stub it in
// the test backend, test it (see src/platform/README.md).
#pragma once

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

#include <cstdint>


extern const char* const kBackendName;

// ---- system --------------------------------------------------------------------
// Required. Installs the game library; 0 on success. The real backend exits
// with a message when there is no display.
int z312_allegro_init();
// Required. Leaves the game library; the graphics phase is over.
void z312_allegro_exit();

// ---- timer and keyboard ----------------------------------------------------------
// Required. The game library's timer and keyboard modules.
int z312_install_timer();
int z312_install_keyboard();
// Kept because start-up installs the mouse as the game's interface has it;
// nothing reads it. The test backend returns -1.
int z312_install_mouse();
// Required. Starts the frame timer: one period every `speed` PIT ticks
// (1193181 Hz). The game's one periodic routine is tick_handler, whose only
// effect is to add 1 to tick_count; tick_count reads the timer's periods
// (tick_count.h), so each period is that routine's increment and the
// routine itself is not called. Both backends support one timer.
int z312_install_int_ex(void (*proc)(), long speed);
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

// ---- display -------------------------------------------------------------------
// Required. Opens the w x h 8-bit picture the game draws into as `screen`.
// The card is ignored: the real backend always opens a window.
int z312_set_gfx_mode(int card, int w, int h, int v_w, int v_h);
// Required. The palette fades; both end on their target palette. Their
// steps follow the library's 70 Hz retrace: speed 4 takes 0.46-0.50 s.
void z312_fade_in(const RGB* p, int speed);
void z312_fade_out(int speed);
// Required. set_pallete: the whole palette at once, shown with the next
// presented picture.
void z312_set_palette(const RGB* p);

// ---- sound ---------------------------------------------------------------------
// Required. Returns -1 when no sound device can be opened.
int z312_install_sound(int digi, int midi, const char* cfg_path);
int z312_load_midi_patches();
int z312_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop);
int z312_play_midi(MIDI* midi, int loop);
void z312_stop_midi();
// Holds the song where it is, and lets it go on (the pause).
void z312_midi_pause();
void z312_midi_resume();

// ---- hooks of the platform layer's waits and key reads ----------------------------
// True once the graphics mode has opened the game's window: from then on keys
// come from the game library's keyboard, before it from the terminal.
bool backend_has_window();

// A tick wait for the given threshold is about to begin: the picture of the
// screen is complete (the real backend presents it).
void backend_wait_begin(int ticks);

// One pass of a waiting loop (a tick wait, or a key read that found no key).
// Gives the processor away for a moment. Throws QuitRequest once the player
// has asked the program to end.
void backend_idle();
