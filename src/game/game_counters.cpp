#include <cfloat>

#include "game/game.h"

// The ratio is defined by the rounding of the 64-bit-significand extended
// type (29 of 100 gives 29, 53 of 100 gives 52); a double gives other
// numbers, so a platform without that type must not build.
static_assert(LDBL_MANT_DIG == 64, "hit_ratio needs a long double with a 64-bit significand");

int32_t score = 0;
int32_t lives = 0;
float kills = 0.0f;
float aliens_launched = 0.0f;

int32_t hit_ratio()
{
    if (aliens_launched == 0.0f) return 0;
    // Two roundings, each to the extended type, then truncation toward zero.
    long double share = static_cast<long double>(kills) / aliens_launched;
    long double percent = share * 100.0L;
    return static_cast<int32_t>(percent);
}
