// An export: the frames of a recorded game from one time to another,
// written as the kind of file its name ends in.
#pragma once

#include <string>

#include "platform/replay/replay_file.h"

constexpr int kClipMaxScale = 8;

struct ClipOptions {
    std::string path;
    int scale = 1;            // each game pixel as scale x scale pixels
    double from_seconds = 0;  // the first frame shown at or after this
    double to_seconds = -1;   // the first frame not in the clip; < 0: to the end
};

// What is wrong with the options before anything is played ("" when nothing).
std::string clip_check(const ClipOptions& clip);
// Plays r and writes the clip; "" or why it could not be written (no
// file is left then).
std::string clip_export(const REPLAY& r, const ClipOptions& clip);
