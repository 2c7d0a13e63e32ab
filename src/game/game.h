// One game: its counters and its frame loop.
#pragma once

#include <cstdint>

extern int32_t score;
extern int32_t lives;
// Whole numbers kept in single precision; hit_ratio divides them.
extern float kills;
extern float aliens_launched;

// One frame of play: the loop's wait after each frame, 26.82 ms.
constexpr int kGameFrameTicks = 10;

void play_game();
// The share of ended alien passes that ended in a kill, in whole percent.
int32_t hit_ratio();
