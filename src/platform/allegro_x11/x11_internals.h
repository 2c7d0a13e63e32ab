// The few things the real backend takes from inside Allegro 4.4's X11
// driver, all in x11_internals.cpp. Each is looked up by name when the
// program starts; when one is missing the backend keeps the public path
// that the comment of each call names.
#pragma once

// Replaces the library's background thread (which wakes every 1 ms) by one
// that runs the same callbacks every 10 ms. Call before the library is
// installed. Without the symbol the library's own thread stays.
void x11_take_over_background_thread();

// From the graphics mode on: the X input callback reads the events only when
// one is waiting, so the usual 10 ms pass makes no X round trip. Without the
// symbols the library's own handler (an XSync every pass) stays.
void x11_quiet_input_handler();

// Sends rows [y, y + h) of the screen bitmap, written in place, to the
// window in one update. False when the symbol is missing: the caller then
// draws into a memory bitmap and blits it.
bool x11_update_window(int y, int h);

// Alt+Enter and F11 presses since the last call. The input callback takes
// them (press and release, auto-repeat ignored) out of the event queue before
// the library's keyboard sees them, so the game never gets that Enter.
// Without the input callback there are none.
int x11_take_fullscreen_presses();

// Asks the window manager to put the window into (true) or out of (false)
// its fullscreen state (_NET_WM_STATE_FULLSCREEN): borderless over the whole
// desktop, no mode switch, no grab. False when the display is not reachable.
bool x11_request_fullscreen(bool on);

// Sets the window's icon (_NET_WM_ICON) from the icon list; nothing when
// the list is empty.
void x11_set_icon();

// Runs f with the driver's X lock held (the lock its background callbacks hold).
void x11_locked(void (*f)(void*), void* arg);
