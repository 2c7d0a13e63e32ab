#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/extended_percent.h"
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

// The integer path gives the table on every machine; the cross-built test
// checks the same rows on one without the native type.
TEST_P(HitRatio, IntegerPathGivesTheTable)
{
    if (GetParam().launched == 0) return;  // hit_ratio's own case, never divided
    EXPECT_EQ(extended_percent_portable(GetParam().kills, GetParam().launched), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Table, HitRatio,
                         ::testing::Values(RatioRow{0, 0, 0}, RatioRow{0, 5, 0}, RatioRow{1, 3, 33},
                                           RatioRow{2, 3, 66}, RatioRow{29, 100, 29},
                                           RatioRow{53, 100, 52}, RatioRow{59, 100, 58},
                                           RatioRow{7, 7, 100}));

#ifdef ZENTROK_NATIVE_EXTENDED
// Every case a game can reach up to 400 alien passes.
TEST(HitRatioPaths, AgreeOnEveryCountUpTo400Passes)
{
    for (int launched = 1; launched <= 400; ++launched)
        for (int k = 0; k <= launched; ++k)
            ASSERT_EQ(extended_percent_portable(float(k), float(launched)),
                      extended_percent_native(float(k), float(launched)))
                << k << " of " << launched;
}

// Random counts up to 2^24 (where single precision still holds every whole
// number) and random finite floats of any exponent and sign, wherever the
// percentage fits 32 bits: half a million of each.
TEST(HitRatioPaths, AgreeOnRandomCountsAndRandomFloats)
{
    std::mt19937_64 rng(20261224);
    std::uniform_int_distribution<uint32_t> count(1, 1u << 24);
    for (int i = 0; i < 500000; ++i) {
        const float launched = float(count(rng));
        const float k = float(std::uniform_int_distribution<uint32_t>(0, uint32_t(launched))(rng));
        ASSERT_EQ(extended_percent_portable(k, launched), extended_percent_native(k, launched))
            << k << " of " << launched;
    }
    auto random_float = [&](int lowest_exponent, int highest_exponent) {
        const uint32_t sign = uint32_t(rng() & 1) << 31;
        const uint32_t biased = std::uniform_int_distribution<uint32_t>(
            uint32_t(lowest_exponent + 127), uint32_t(highest_exponent + 127))(rng);
        const uint32_t bits = sign | biased << 23 | uint32_t(rng() & 0x7fffff);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    int tried = 0;
    while (tried < 500000) {
        const float n = random_float(-126, 127), d = random_float(-126, 127);
        if (!(std::fabs(double(n) / double(d) * 100) < 2e9)) continue;
        ++tried;
        ASSERT_EQ(extended_percent_portable(n, d), extended_percent_native(n, d))
            << n << " / " << d;
    }
}

// Where the exact percentage is a whole number (n / d with d dividing
// 100 n), the roundings decide between that number and the one below it, as
// in 29 of 100: every such case up to 5000 passes.
TEST(HitRatioPaths, AgreeWhereTheExactPercentageIsWhole)
{
    for (int d = 1; d <= 5000; ++d)
        for (int n = 0; n <= d; ++n) {
            if (100 * n % d != 0) continue;
            ASSERT_EQ(extended_percent_portable(float(n), float(d)),
                      extended_percent_native(float(n), float(d)))
                << n << " / " << d;
        }
}
#endif
}  // namespace
