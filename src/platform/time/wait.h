// The waits: every loop that waits for something (a tick count, a key, the
// end of a pause) runs its passes through these, and they in turn run the
// steps each backend shares in one order (backend.h lists it): a pending
// request to quit unwinds the wait (QuitRequest), and a pause asked for in a
// game runs inside it.
#pragma once

// A tick wait for `ticks` begins: the picture of the frame is complete.
void wait_begin(int ticks);
// One pass of a waiting loop: gives the processor away until the loop's
// condition may have changed.
void wait_pass();
