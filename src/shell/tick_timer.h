// The frame timer: one counter that counts kPitHz / kTickPitTicks = 372.87
// ticks a second (rules/timing.h), and the three ways the screens wait on
// it. The counter reads the timer's clock (platform/time/tick_count.h)
// rather than being added to by an interrupt, so every read is exact.
#pragma once

#include "platform/time/tick_count.h"
#include "rules/timing.h"

// Ticks since a screen loop last set it to 0. Every read is a fresh read of
// the frame timer, as a volatile counter's would be.
extern TickCount tick_count;

// The game's periodic routine: adds 1 to tick_count. Kept as the game's
// interface has it; the timer counts its periods itself and does not call it.
void tick_handler();
// Locks the counter and the handler, then starts the timer at one period
// every kTickPitTicks PIT ticks; returns what install_int_ex returned.
int install_tick_timer();

// Waits until tick_count >= n, then sets it to 0: paces a frame.
void wait_ticks_and_reset(int n);
// Waits until tick_count >= n, counting from the last reset made anywhere.
void wait_ticks(int n);
// Sets tick_count to 0, then waits until it reaches n: a pause of n ticks.
void reset_and_wait_ticks(int n);
