// The whole-number scales the game's picture may be shown at: each game
// pixel as N x N pixels of the screen. The largest is the largest window
// that fits an 8K desktop (7680x4320) with its frame, so every scale a
// desktop in use takes is one the setting, --scale and the options screen
// take too.
#pragma once

constexpr int kScaleMin = 1;
constexpr int kScaleMax = 21;
