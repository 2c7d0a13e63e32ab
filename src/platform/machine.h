// The game's calls that reach the machine (system, timer, keyboard,
// display, sound): the z312_ calls that the 3.12 names of allegro312.h map
// onto. Every backend serves each of them (backend.h says how a backend
// comes to be); game code sees them only through those names.
#pragma once

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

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
// (kPitHz of rules/timing.h). The game's one periodic routine is
// tick_handler, whose only effect is to add 1 to tick_count; tick_count
// reads the timer's periods (time/tick_count.h), so each period is that
// routine's increment and the routine itself is not called. Both backends
// support one timer.
int z312_install_int_ex(void (*proc)(), long speed);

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
