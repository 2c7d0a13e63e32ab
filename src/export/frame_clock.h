// The time of a game's frames in an exported clip: each lasts
// kGameFrameTicks ticks of the frame timer, 26.82 ms, which no whole number
// of GIF centiseconds or video time units is.
#pragma once

#include "rules/timing.h"

constexpr double kFrameSeconds = double(kGameFrameTicks) * double(kTickPitTicks) / double(kPitHz);

// The delay of the clip's frame i in centiseconds: what it adds to the
// clip's running time rounded to whole centiseconds, so that the first n
// delays sum to n frames' time rounded (2 or 3 each, 2.68 on average).
int gif_delay_cs(long i);

// The first frame whose picture is shown at or after `seconds` of the game.
long frame_at_seconds(double seconds);
