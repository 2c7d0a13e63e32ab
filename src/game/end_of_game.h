// After the game-over screen: the name entry for a score that enters the
// hall of fame, then the fade to black.
#pragma once

void end_of_game();
