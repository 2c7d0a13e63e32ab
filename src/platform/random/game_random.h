// The game's random sequence. The game calls random() and srandom() as the C
// library has them; allegro312.h maps both names here. The sequence is the C
// library's own generator (glibc's additive generator, a 128-byte table
// seeded with 1 before any call, as random() starts), run on a state of the
// game's own with random_r: no other library in the process (a sound
// server's client, a synthesiser) can draw from it or reseed it by calling
// rand(), srand(), random() or srandom(), so a game and its replay draw the
// same numbers whatever else runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest state: glibc's type 4, a header word and 63 words of table.
constexpr size_t kGameRandomStateMaxBytes = 256;

long game_random();
void game_srandom(unsigned seed);

// The state as glibc's setstate() takes it: a header word (the rear index
// times 5 plus the generator type, 0 to 4), then the type's table. A replay
// stores it as the game begins and puts it back to play the game again.
std::vector<uint8_t> game_random_state();
// False, with the sequence left as it was, for bytes that are not a state.
bool game_set_random_state(const std::vector<uint8_t>& state);
bool game_random_state_valid(const std::vector<uint8_t>& state);

// For the test backend: every draw passes through filter(value) before the
// game sees it (the harness counts draws and replaces chosen ones). Null
// passes draws unchanged.
using RandomFilter = long (*)(long value);
void set_random_filter(RandomFilter filter);
