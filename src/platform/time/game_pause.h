// The pause of a game. P or Pause pauses a running game, and so does the
// window losing the focus (unless the setting pause_on_focus_loss is no).
// While paused the picture stays, dimmed, with "PAUSED" in the middle; the
// song is paused; the tick clock is held, so no tick counts toward the game;
// P, Pause or Esc resumes, and that Esc does not end the game.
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
void pause_key_pressed();  // P or Pause
void pause_esc_pressed();  // Esc: resumes a pause, nothing else
void pause_focus_lost();
void pause_focus_gained();
bool pause_window_focused();

// Reads pause_on_focus_loss from the settings.
void pause_read_settings();
// Forgets pending requests; the window has the focus (tests).
void pause_reset();

// The waits call this in the main thread on every pass: it forgets requests
// made outside a game, and runs a whole pause when one is asked for in a
// game. Throws QuitRequest, with everything resumed, when the player quits
// while paused.
void pause_service();
bool game_paused();

// The font "PAUSED" is written in: the game's small font, which the program
// hands over at start-up (the platform layer knows no game resources). Until
// then, or when it gives null, the library's own font.
void set_pause_font(const FONT* (*font)());

// What the pause does to the picture, for tests: each pixel of the 8-bit
// picture becomes the palette entry nearest to its colour at half the
// brightness, then "PAUSED" is centred on it in the palette's whitest entry.
void draw_paused_picture(BITMAP* picture, const RGB* palette, const FONT* f);
