// The X connection lost (the X server gone) or a fatal X error (the window
// destroyed under the game). The X library's own handlers print and call
// exit() from inside the failing X call: the game was neither entered nor
// recorded, and exit's handlers (the game library's shutdown) could wait
// for ever on locks that another thread held inside X.
//
// Ours instead mark the display lost and ask to quit as a failure
// (quit_request.h), so that the running screen unwinds as for SIGTERM: the
// game is entered, SCORE.DAT saved, the replay written, and the program
// ends with a message and status 1. From then on nothing touches X: the
// window's calls and every locked call are skipped, the waits no longer
// watch the connection, and of the library only the sound and the timer are
// shut down (its handler at exit is skipped). A failing call is let return (the X library's
// I/O exit handler, which returns, after giving back the display lock the
// library keeps for it), so no thread waits inside X for another. Should
// the shutdown still not end within kLostDisplayDeadlineSeconds, the
// program ends there, saying so.
#pragma once

constexpr unsigned kLostDisplayDeadlineSeconds = 4;

// Installs the handlers; call once the library has opened its display.
void x11_watch_errors();

// True once the display was lost: no X call may be made any more.
bool x11_display_lost();

// The game library's handler at exit is registered through this (install_allegro's
// atexit argument), and runs at exit only while the display is not lost.
int x11_register_library_exit(void (*handler)());
