// SDL's events, read by the main thread in its waits: the display's
// connection is pumped, and each event handed to the part it is for (keys,
// the window, a quit). The pads' events stay in the queue for the pad
// reader (pads_sdl.h), which takes them on its own period.
#pragma once

#include <cstdint>

// Pumps the connection and takes every event waiting.
void events_take();
// Takes the events, then sleeps until due_ns, a wake (wake_waiting_loop) or
// the display's connection having something to read, and takes the events
// again. True when it ended before due_ns.
bool events_sleep_until(int64_t due_ns);
