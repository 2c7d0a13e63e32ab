#include "hiscore/game_over.h"

// Placeholder until the screen is built.
void game_over_screen() {}
