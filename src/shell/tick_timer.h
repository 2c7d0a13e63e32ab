// The frame timer: one counter advanced 1193181/3200 = 372.87 times a second
// by the game library's timer, and the three ways the screens wait on it.
#pragma once

#include "platform/time/tick_count.h"
#include "rules/timing.h"  // kPitHz, and kTickPitTicks between two calls of tick_handler

// Ticks since a screen loop last set it to 0. Every read is a fresh read of
// the frame timer, as a volatile counter's would be.
extern TickCount tick_count;

void tick_handler();
// Locks the counter and the handler, then asks the timer to call the
// handler every 3200 PIT ticks; returns what install_int_ex returned.
int install_tick_timer();

// Waits until tick_count >= n, then sets it to 0: paces a frame.
void wait_ticks_and_reset(int n);
// Waits until tick_count >= n, counting from the last reset made anywhere.
void wait_ticks(int n);
// Sets tick_count to 0, then waits until it reaches n: a pause of n ticks.
void reset_and_wait_ticks(int n);
