/*
 * Holds the game's counters; the ratio is 0 until a pass ends, avoiding division by zero.
 */
#include "game/extended_percent.h"
#include "game/game.h"

int32_t score = 0;
int32_t lives = 0;
float kills = 0.0f;
float aliens_launched = 0.0f;

int32_t hit_ratio()
{
    if (aliens_launched == 0.0f) return 0;
    return extended_percent(kills, aliens_launched);
}
