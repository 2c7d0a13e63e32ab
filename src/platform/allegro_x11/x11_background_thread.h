// Allegro 4.4's background thread, replaced. The library's background
// manager (_bg_man_pthreads: struct bg_manager of aintunix.h, a table of
// functions that the X system driver installs at start-up) runs a thread
// that polls with a 1 ms select and runs the registered callbacks (the X
// input handler, the sound driver's update) every 10 ms. Its functions are
// replaced by ours before the library is installed: the same callbacks at
// the same 10 ms, one wake-up each, but never the X input handler when the
// main thread reads the input (x11_input.h), and no wake-up at all while no
// callback is left (no sound).
#pragma once

// Call before the library is installed. Without the symbol the library's
// own thread stays.
void x11_take_over_background_thread();
// The library is installed: a callback registered from now on is not the
// X system's input handler.
void x11_background_system_started();
