// The real backend's pad reader: SDL2's game-controller subsystem and its
// database of standard mappings, used for pads only (no SDL window, no SDL
// signal handlers: the program's own quit handling keeps SIGINT and
// SIGTERM). Pads present at start-up and pads plugged in or pulled out later
// are all picked up; their events go to pad_input.h.
#pragma once

// Starts SDL's game-controller subsystem; without it (no SDL, or it fails)
// the game simply has no pads.
void pads_start();
// Reads what the pads did since the last call, in the main thread. Cheap to
// call often: it looks at the pads at most every kPadPollNs (rules/timing.h).
void pads_poll();
void pads_stop();
// True while a pad is plugged in (or the test pad is on): the waits then
// call pads_poll every few milliseconds instead of sleeping a whole wait.
bool pads_want_looks();
