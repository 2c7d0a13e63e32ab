#include <gtest/gtest.h>

#include "screen_test.h"
#include "shell/menu_animation.h"

namespace {
struct Sample {
    float c;
    int logo_x, logo_y, selected_x, other_x;
};

TEST(MenuAnimation, MatchesTheSampleValues)
{
    const Sample samples[] = {
        {1, 40, 14, 72, 70},
        {10, 44, 14, 83, 71},
        {100, 51, 5, 83, 67},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.c);
        const MENU_ANIMATION a = menu_animation(s.c);
        EXPECT_EQ(a.logo_x, s.logo_x);
        EXPECT_EQ(a.logo_y, s.logo_y);
        EXPECT_EQ(a.selected_x, s.selected_x);
        EXPECT_EQ(a.other_x, s.other_x);
    }
}

using StarAngle = screen_test::ScreenTest;

TEST_F(StarAngle, TheStarTurnsOneUnitAFrameAndAWholeTurnIn256)
{
    EXPECT_EQ(menu_animation(1).cursor_angle, itofix(1));
    EXPECT_EQ(menu_animation(64).cursor_angle, itofix(64));  // a right angle
    EXPECT_EQ(menu_animation(256).cursor_angle & 0xFFFFFF, 0);

    // Past the range where itofix of the plain count would overflow, the
    // star is drawn as the plain count would draw it.
    screen_test::Bitmap star(create_bitmap_ex(8, 16, 16));
    clear_to_color(star.get(), 1);
    rectfill(star.get(), 0, 0, 7, 3, 2);  // a corner that shows the angle
    auto draw = [&](fixed angle) {
        screen_test::Bitmap b(create_bitmap_ex(8, 40, 40));
        clear(b.get());
        rotate_sprite(b.get(), star.get(), 10, 10, angle);
        return b;
    };
    const float c = 40000.0f;  // 40000 = 156 turns and 64 units
    auto expected = draw(itofix(64));
    EXPECT_EQ(screen_test::differing_pixels(draw(menu_animation(c).cursor_angle).get(),
                                            expected.get(), "star_after_many_turns"),
              0);
    EXPECT_GT(screen_test::differing_pixels(draw(itofix(0)).get(), expected.get(), ""), 0);
}
}  // namespace
