#include <gtest/gtest.h>

#include "game/game.h"

namespace {
struct RatioRow {
    float kills, launched;
    int32_t percent;
};

class HitRatio : public ::testing::TestWithParam<RatioRow> {};

// 29, 53 and 59 of 100 come out as they do only in the 64-bit-significand
// type: a double gives 28, 53 and 59.
TEST_P(HitRatio, IsTheTruncatedPercentageInTheExtendedType)
{
    kills = GetParam().kills;
    aliens_launched = GetParam().launched;
    EXPECT_EQ(hit_ratio(), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Table, HitRatio,
                         ::testing::Values(RatioRow{0, 0, 0}, RatioRow{0, 5, 0}, RatioRow{1, 3, 33},
                                           RatioRow{2, 3, 66}, RatioRow{29, 100, 29},
                                           RatioRow{53, 100, 52}, RatioRow{59, 100, 58},
                                           RatioRow{7, 7, 100}));
}  // namespace
