// A new window made ready and shown: its icon, its class, and the map that
// SDL_ShowWindow would wait for for ever under a window manager that never
// grants it.
#pragma once

#include <SDL.h>

// The game's icon, the largest of the rendered sizes.
void window_set_icon(SDL_Window* window);
// Maps the window and waits until it shows, saying so on stderr and in the
// log once the window manager has taken 5 s; a quit asked meanwhile (a
// signal) ends the wait by throwing QuitRequest.
void window_show(SDL_Window* window);
