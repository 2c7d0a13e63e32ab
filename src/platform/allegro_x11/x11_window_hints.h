// What the game asks of the window manager, by the extended window manager
// hints, sent to the window the manager manages; and what it reads of them
// (backend_desktop_area: _NET_WORKAREA of the current desktop, the
// window's _NET_FRAME_EXTENTS).
#pragma once

// Asks the window manager to put the window into (true) or out of (false)
// its fullscreen state (_NET_WM_STATE_FULLSCREEN): borderless over the whole
// desktop, no mode switch, no grab. False when the display is not reachable.
bool x11_request_fullscreen(bool on);

// Gives the input focus to the window when nobody holds it (the focus went
// back to the root as the window was unmapped, and no window manager is
// there to give it back when it is mapped again). True when the window has
// the focus, or was given it.
bool x11_take_focus_back();

// Sets the window's icon (_NET_WM_ICON) from the icon list; nothing when
// the list is empty.
void x11_set_icon();

// The window's WM_CLASS: instance and class name, by which desktops group
// it under its launcher (StartupWMClass of the desktop entry). Before the
// window is first shown.
void x11_set_class(const char* name, const char* class_name);

// Lets the window manager resize the window, down to min_w x min_h (the
// library fixes its size to the one it opened). After every opening.
void x11_allow_resize(int min_w, int min_h);
// Asks the window manager again for the managed window's size: a request
// that came as the manager left the fullscreen state may have been dropped.
void x11_request_size(int w, int h);
