// The state the harness backend and the harness's helpers share: declared
// here once, defined in backend_harness.cpp (time, keys, the window) and
// random_draws.cpp (the draws). Tests use the functions of harness.h.
#pragma once

#include <deque>
#include <map>

namespace harness {
namespace detail {

// backend_harness.cpp
extern bool system_installed;       // the game library, installed once per process
extern bool window;                 // a graphics mode is set: `screen` exists
extern long sim_clock;              // simulated ticks since the last reset
extern bool timeout;                // the run reached tick_limit
extern std::deque<int> key_buffer;  // keypresses, scancode << 8 | character
extern bool held_clock;             // tick_clock_hold: no tick counts (a pause)
extern bool paused_song;            // z312_midi_pause until z312_midi_resume

// random_draws.cpp
extern long draws;                           // draws since the sequence was placed
extern std::map<long, long> replaced_draws;  // draw number -> value returned

}  // namespace detail
}  // namespace harness
