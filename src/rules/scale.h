// The whole-number scales the game's picture may be shown at: each game
// pixel as N x N pixels of the screen.
#pragma once

constexpr int kScaleMin = 1;
constexpr int kScaleMax = 8;
