/*
 * Checks the conversion of microseconds since midnight to BIOS ticks, and the whole-number window
 * scale chosen for a desktop size.
 */
#include <gtest/gtest.h>

#include "platform/internal/display/window_scale.h"
#include "platform/time/bios_clock.h"

TEST(BiosClock, CountsEighteenPointTwoTicksASecondFromMidnight)
{
    EXPECT_EQ(bios_ticks_from_micros(0), 0u);
    EXPECT_EQ(bios_ticks_from_micros(1000000), 18u);
    // About 18.2065 ticks a second give 65543.3 here; the fraction is dropped.
    EXPECT_EQ(bios_ticks_from_micros(3600ull * 1000000), 65543u);
    // The BIOS count at the end of the day: 0x1800B0 ticks in 24 hours.
    EXPECT_EQ(bios_ticks_from_micros(86400ull * 1000000 - 1), 0x1800B0u - 1);
    EXPECT_LT(bios_tick_count(), 0x1800B0u);
}

TEST(WindowScale, LargestWholeScaleThatFitsWithItsFrame)
{
    struct Case {
        int desk_w, desk_h, expected;
    };
    // At 640x480 a scale of 2 would take the full width and leave no room for the frame, hence 1.
    // A 0x0 desktop still gives 1.
    const Case cases[] = {
        {1024, 768, 3}, {1920, 1080, 5}, {1280, 720, 3}, {2560, 1440, 6},  {640, 480, 1},
        {800, 600, 2},  {320, 200, 1},   {0, 0, 1},      {3840, 2160, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_window_scale(320, 200, c.desk_w, c.desk_h), c.expected)
            << c.desk_w << "x" << c.desk_h;
}
