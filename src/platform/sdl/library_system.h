// The game library without a desktop of its own: Allegro 4.4 under
// SYSTEM_NONE keeps its memory bitmaps, drawing, datafiles, mixer and MIDI
// player, while SDL serves the window, the keys and the clock.
//
// What SYSTEM_NONE lacks is given here: the Unix driver lists and mutexes
// (install_timer and the sound drivers need them), a keyboard driver that
// reads nothing (the keys are handed in with _handle_key_press), and a timer
// driver whose ticks come from whoever calls _handle_timer_tick (the sound
// device's callback, for the song player).
#pragma once

// Installs the library; 0 on success, as install_allegro.
int library_system_start();
