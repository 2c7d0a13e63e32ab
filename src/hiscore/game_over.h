// The game-over screen shown at the end of every game.
#pragma once

void game_over_screen();
