// What the platform layer asks of a backend besides the z312_ calls of
// allegro312.h. The real backend (backend_allegro.cpp) runs the game in a
// window with real time; the test harness runs it with scripted time and keys.
#pragma once

// True once the graphics mode has opened the game's window: from then on keys
// come from the game library's keyboard, before it from the terminal.
bool backend_has_window();

// A tick wait for the given threshold is about to begin: the picture of the
// screen is complete.
void backend_wait_begin(int ticks);

// One pass of a waiting loop (a tick wait, or a key read that found no key).
// Gives the processor away for a moment. Throws QuitRequest once the player
// has asked the program to end.
void backend_idle();
