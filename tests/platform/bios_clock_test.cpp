#include <gtest/gtest.h>

#include "platform/time/bios_clock.h"

TEST(BiosClock, CountsEighteenPointTwoTicksASecondFromMidnight)
{
    EXPECT_EQ(bios_ticks_from_micros(0), 0u);
    EXPECT_EQ(bios_ticks_from_micros(1000000), 18u);
    EXPECT_EQ(bios_ticks_from_micros(3600ull * 1000000), 65543u);
    // The BIOS count at the end of the day: 0x1800B0 ticks in 24 hours.
    EXPECT_EQ(bios_ticks_from_micros(86400ull * 1000000 - 1), 0x1800B0u - 1);
    EXPECT_LT(bios_tick_count(), 0x1800B0u);
}
