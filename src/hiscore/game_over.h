// The game-over screen: "HAHA !" and the credits over the game's last frame,
// then two torches burning until a key is pressed. The key stays in the key
// buffer for the screens that follow.
#pragma once

// The makers' name, a web address and two contact addresses, centred under
// the "HAHA !".
extern const char* const game_over_credits[4];

void game_over_screen();
