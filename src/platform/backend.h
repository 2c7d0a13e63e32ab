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
// Required. Calls proc every `speed` PIT ticks (1193181 Hz) from a context
// other than the main loop.
int z312_install_int_ex(void (*proc)(), long speed);
// While held, no tick counts: the tick clock stops and goes on from where it
// stood when let go (the pause of a game).
void tick_clock_hold(bool held);
// Ends the sleep of a waiting loop early, so that it looks at its input now.
// Callable from any thread.
void wake_waiting_loop();

// ---- display -------------------------------------------------------------------
// Required. Opens the w x h 8-bit picture the game draws into as `screen`.
// The card is ignored: the real backend always opens a window.
int z312_set_gfx_mode(int card, int w, int h, int v_w, int v_h);
// Required. The palette fades; both end on their target palette.
void z312_fade_in(const RGB* p, int speed);
void z312_fade_out(int speed);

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
