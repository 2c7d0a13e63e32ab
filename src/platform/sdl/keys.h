// The keyboard: SDL's key and text events into the game library's key
// state. A press is handed to the library (_handle_key_press, which sets
// key[] and runs the keyboard callbacks, keyboard_rules.h through
// keyboard_hooks_allegro.h) with the character SDL gives in the text event
// that follows it, or 0 for a key that types none; auto-repeated presses as
// any press. Alt+Enter and F11 never reach the game: they ask for the other
// of window and fullscreen; nor does Print Screen, which asks for a
// screenshot.
#pragma once

#include <SDL.h>

// The library's scancode (KEY_*) of an SDL scancode; 0 for a key it has none for.
int library_scancode(SDL_Scancode s);

// One event of SDL's queue, in order: key presses, releases and text.
void keys_take(const SDL_Event& e);
// The events of one pass have all been taken: a press still waiting for
// its text has none.
void keys_end_of_events();
// Alt+Enter and F11 presses since the last call (auto-repeats left out).
int keys_take_fullscreen_presses();
// Print Screen presses since the last call (auto-repeats left out).
int keys_take_screenshot_presses();
