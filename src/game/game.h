// One game: its counters and its frame loop.
#pragma once

#include <cstdint>

#include "rules/timing.h"  // kGameFrameTicks: the loop's wait after each frame, 26.82 ms

extern int32_t score;
extern int32_t lives;
// Whole numbers kept in single precision; hit_ratio divides them.
extern float kills;
extern float aliens_launched;

void play_game();
// The share of ended alien passes that ended in a kill, in whole percent.
int32_t hit_ratio();
