// The starfield: ten stars drifting down behind the action.
#pragma once

#include <array>
#include <cstdint>

// The frame value of a rotating star; a twinkling one holds its step, 1 to 11.
constexpr int32_t STAR_ROTATING = 254;

struct STAR {
    int32_t x;
    int32_t y;
    int32_t frame;
};
constexpr int kStarCount = 10;
extern std::array<STAR, kStarCount> stars;

// Moves, animates, draws and, once past the bottom, replaces every star.
void update_stars();
