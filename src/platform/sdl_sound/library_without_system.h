// The game library started with no system driver of its own
// (SYSTEM_NONE: no window, no threads of its own), for a backend that
// talks to the desktop through SDL. What the library keeps: memory bitmaps
// and drawing, datafiles, samples and songs loaded from them, the sample
// mixer and the MIDI player, played through SDL's audio (sdl_sound.h),
// whose callback is then the songs' clock.
//
// What it needs by hand, done here: its Unix driver lists (so that sound
// and MIDI drivers can be registered and found), the system's four mutex
// slots (install_timer and the mixer lock with them), a keyboard driver
// that reads nothing (the keys are handed in with _handle_key_press), and a
// timer driver with no thread: its ticks come from the sound's callback.
#pragma once

// Call in place of install_allegro(SYSTEM_NONE, error, atexit_fn); returns
// what it returns. Then install_timer() (before a song plays),
// install_keyboard() and install_sound(kSdlDigiCard, MIDI_AUTODETECT,
// nullptr) as usual; `screen` is left for the caller to make (a memory
// bitmap: set_gfx_mode fails). The songs' time runs only while the sound
// device plays.
int install_allegro_without_system(int* error, int (*atexit_fn)(void (*)()));
