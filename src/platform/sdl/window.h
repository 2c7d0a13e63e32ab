// The SDL backend's window: the game's 320x200 picture scaled up with sharp
// pixels, in a window or across the desktop (SDL's desktop fullscreen, never
// a mode switch), centred on black.
//
// The game draws into `screen`, an 8-bit memory bitmap. The presenter turns
// its changed tiles into a 32-bit copy of the window's pixels through our
// own palette table, and only those parts go to the window surface and the
// display (SDL_UpdateWindowSurfaceRects). No SDL_Renderer: on X11 it costs
// many times the surface's path.
#pragma once

#include <SDL.h>

#include "platform/allegro312.h"

// Shows what the game drew since the last present. Nothing before the window opens.
void window_present();
// Puts the library's screen back before it shuts down, and closes the window.
void window_restore_screen();
// Opens the window for a w x h picture of another kind than the game's (the
// console's text screen), without the game's display settings.
bool window_open_plain(int w, int h);
// Alt+Enter or F11 since the last look: the other of window and fullscreen,
// kept for the next run.
void window_toggle_fullscreen_on_request();
// Saves the picture shown when Print Screen was pressed (screenshot.h).
void window_screenshot_on_request();
// A size the player gave the window, once settled: the picture at the
// largest whole scale that fits, kept for the next run. Nothing in fullscreen.
void window_resize_on_request();
// The palette the next present converts with.
void window_show_palette(const RGB* p);
// The palette shown once a fade is over, or set: what window_palette gives
// (black before any was set), for a window laid out anew and for a
// screenshot.
void window_keep_palette(const RGB* p);
const RGB* window_palette();
// An event of the window's (SDL_WINDOWEVENT), from the event pass.
void window_event(const SDL_WindowEvent& e);
