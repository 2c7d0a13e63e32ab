#include "game/game.h"

int32_t score = 0;
int32_t lives = 0;
float kills = 0.0f;
float aliens_launched = 0.0f;

// Placeholder until the game is built.
void play_game() {}
int32_t hit_ratio() { return 0; }
