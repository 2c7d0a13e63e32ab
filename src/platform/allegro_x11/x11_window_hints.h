// What the game asks of the window manager, by the extended window manager
// hints, sent to the window the manager manages.
#pragma once

// Asks the window manager to put the window into (true) or out of (false)
// its fullscreen state (_NET_WM_STATE_FULLSCREEN): borderless over the whole
// desktop, no mode switch, no grab. False when the display is not reachable.
bool x11_request_fullscreen(bool on);

// Sets the window's icon (_NET_WM_ICON) from the icon list; nothing when
// the list is empty.
void x11_set_icon();
