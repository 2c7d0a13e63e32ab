// A recorded game played again with no display and no clock, on the
// headless backend: the game's own code, fed the recording's inputs, every
// frame's picture handed over as it is complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/replay/replay_file.h"

// What the game came to, beside what the recording says it came to.
struct ReplayRun {
    long frames = 0;  // frames the game played
    int32_t score = 0, lives = 0, ratio = 0;
    bool ran_past_end = false;  // it asked for a frame the file does not hold
    long first_mismatch = -1;   // the first frame whose picture hash differed, or -1
};

// The game library, the settings and the resources of data_folder, for
// play_replay; a text saying what failed, or "". Once per process.
std::string replay_run_setup(const std::string& data_folder, const REPLAY& r);

// Plays the game; frame(f) runs once frame f's picture is complete, with
// `screen` showing it in the palette backend_shown_palette gives, and the
// game's sounds of that frame logged. frame may throw to end the run.
ReplayRun play_replay(const REPLAY& r, const std::function<void(long frame)>& frame);

// True when the game came to what the recording holds: its score, lives
// and ratio, at its last recorded frame, every picture hash the same.
bool replay_run_matches(const REPLAY& r, const ReplayRun& run);
