// The pause of a game. P or Pause pauses a running game, and so does the
// window losing the focus (unless the setting pause_on_focus_loss is no)
// and still being without it when the game next looks.
// While paused the picture stays, dimmed, with "PAUSED" in the middle; the
// song is paused; the tick clock is held, so no tick counts toward the game;
// P, Pause or Esc resumes, and that Esc does not end the game; O or F10
// opens the options screen over it.
//
// The pause runs inside the wait that was under way when it was asked for,
// and the wait then goes on where it stopped: the game goes on frame for
// frame as one that was never paused.
#pragma once

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

// Requests, from any thread (the keyboard's callbacks, the pad reader).
void pause_key_pressed();      // P or Pause
void pause_esc_pressed();      // Esc: resumes a pause, nothing else
void pause_options_pressed();  // O or F10: the options screen, from a pause
// A key went down (the keyboard's or the pad's): tells the pause of those
// above.
void pause_hear_key(int scancode);
void pause_focus_lost();
void pause_focus_gained();
bool pause_window_focused();
// The window is being opened anew (a fullscreen toggle, another size): it is
// unmapped and mapped again, and loses the focus on the way through no doing
// of the player's. While that is under way a focus loss asks for no pause;
// when it ends, a window that had the focus and has not got it back has
// lost it, and that is taken as any focus loss is.
void pause_window_reopening(bool under_way);

// What O or F10 opens from a pause: the options screen, which the program
// hands over (the platform layer knows no screens). It runs inside the pause,
// over its picture, and gives the picture back when it ends. Null: nothing.
void set_pause_options(void (*open)());

// Reads pause_on_focus_loss from the settings (and again whenever it changes).
void pause_read_settings();
// Forgets pending requests; the window has the focus (tests).
void pause_reset();

// The waits call this in the main thread on every pass: it forgets requests
// made outside a game, and runs a whole pause when one is asked for in a
// game. Throws QuitRequest, with everything resumed, when the player quits
// while paused.
void pause_service();
bool game_paused();

// What the pause does to the picture, for tests: each pixel of the 8-bit
// picture becomes the palette entry nearest to its colour at half the
// brightness, then "PAUSED" is centred on it in the palette's whitest entry,
// and the options key below it in grey.
void draw_paused_picture(BITMAP* picture, const RGB* palette, const FONT* f);
