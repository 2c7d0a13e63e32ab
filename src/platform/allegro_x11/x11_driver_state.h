// The X11 driver's state, _xwin: struct _xwin_type in the library's
// xalleg.h, which is not installed. Only its first fields are read, which
// come before every configuration-dependent one. Apart from x11_driver.h
// since the X11 headers it needs clash with the game library's names
// (Screen) in the files that include the rest.
#pragma once

#include <X11/Xlib.h>

struct XwinHead {
    Display* display;
    volatile int lock_count;
    int screen;
    Window window;
};

// The driver's state, or null when the symbol is missing.
XwinHead* x11_driver_state();
