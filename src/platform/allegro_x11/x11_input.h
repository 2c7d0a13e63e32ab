// The X input: the events of the display connection, read by the main
// thread the moment they arrive. The driver calls _xwin_input_handler, a
// function pointer, with its X lock held, in place of its own input handler
// when it is set (xwin.c, _xwin_handle_input). Its own handler,
// _xwin_private_handle_input, begins with an XSync round trip, then reads and
// dispatches the queued events; ours calls it only when an event waits, and
// takes the fullscreen hotkeys and the window manager's resizes (which the
// library's handler does nothing with) out of the queue first.
//
// One thread reads the connection: from the graphics mode on, the main
// thread, in its waits (which sleep until their deadline or until the
// connection has something to read), and the background thread never runs
// the library's input callback. Without the driver's symbols the library's
// own handler stays on the background thread's 10 ms pass, as the library has it.
#pragma once

#include <cstdint>

#include "platform/internal/display/window_resize.h"

// True when the driver's symbols are there, so that the main thread can be
// the one reader of X input. Known before the library is installed.
bool x11_input_on_main_thread();

// From the graphics mode on: the input callback reads the events only when
// one is waiting, and the main thread reads them.
void x11_quiet_input_handler();

// The connection's descriptor for the waits to watch; -1 before the graphics
// mode, or while the background thread reads the input.
int x11_input_fd();
// Sends what is buffered and reads and dispatches what the connection holds
// (keys to key[] and the keyboard callbacks, focus, the close button, the
// window's exposures), without a round trip. Main thread only; nothing
// before the graphics mode.
void x11_take_input();

// Whether input waits to be taken (in the queue, or on the connection),
// without reading it: one poll of the descriptor at most.
bool x11_input_pending();

// The main thread's one sleep once the window is open: takes what input
// there is, then sleeps until due_ns, a wake (wake_waiting_loop) or input on
// the connection, which it then takes. True when it ended before due_ns.
bool x11_sleep_until(int64_t due_ns);

// Alt+Enter and F11 presses since the last call. The input callback takes
// them (press and release, auto-repeat ignored) out of the event queue before
// the library's keyboard sees them, so the game never gets that Enter.
// Without the input callback there are none.
int x11_take_fullscreen_presses();
// Print Screen presses since the last call, taken the same way.
int x11_take_screenshot_presses();

// Reads and dispatches, in the calling thread, every event that the X server
// has sent for the requests made so far (a round trip first), as the input
// callback would on its next pass.
void x11_input_now();

// The sizes the window manager gave the managed window (ConfigureNotify), as
// the input callback takes them. Without the input callback there are none.
ResizeWatch& x11_resizes();
