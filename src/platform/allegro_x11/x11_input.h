// The X input callback. The driver calls _xwin_input_handler, a function
// pointer, with its X lock held, in place of its own input handler when it
// is set (xwin.c, _xwin_handle_input). Its own handler,
// _xwin_private_handle_input, begins with an XSync round trip, then reads and
// dispatches the queued events; ours calls it only when an event waits, and
// takes the fullscreen hotkeys out of the queue first.
#pragma once

// From the graphics mode on: the X input callback reads the events only when
// one is waiting, so the usual 10 ms pass makes no X round trip. Without the
// symbols the library's own handler (an XSync every pass) stays.
void x11_quiet_input_handler();

// Alt+Enter and F11 presses since the last call. The input callback takes
// them (press and release, auto-repeat ignored) out of the event queue before
// the library's keyboard sees them, so the game never gets that Enter.
// Without the input callback there are none.
int x11_take_fullscreen_presses();
