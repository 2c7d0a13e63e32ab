// A test pad for end-to-end tests of the real program, which no machine
// here can give a pad device: when the environment variable
// ZENTROK_TEST_PAD_FIFO names a FIFO, the program reads commands from it,
// one a line, and plays them on SDL's virtual game controllers, which the
// pad reader then picks up as it picks up any pad. Without the variable
// nothing here runs.
//
//   attach                   plugs a pad in (its buttons and axes are SDL's
//                            standard ones, so it needs no mapping)
//   detach                   pulls the last pad out again
//   button NAME 1|0          presses or lets go a button of the last pad
//                            (SDL's names: a, b, x, y, back, start, dpup, ...)
//   axis NAME VALUE          moves an axis (leftx, lefty, ...), -32768..32767
//
// A command that does not parse is reported on stderr and skipped, as is a
// line longer than 256 bytes; anything but a FIFO at the name is reported
// and not read. Each poll reads at most 4096 bytes (command_lines.h).
#pragma once

void test_pad_start();
void test_pad_poll();
void test_pad_stop();
