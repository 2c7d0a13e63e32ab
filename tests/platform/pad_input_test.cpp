// Pad events entering the key state and the key buffer as keys.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/internal/input/pad_input.h"
#include "platform/screen_tag.h"

namespace {
// Checks how pad buttons, the stick and a pad's removal reach the game through `key[]` and
// `readkey()`. Each test opens a screen scope first, because the screen decides which key a button
// becomes: south is Enter in the title menu and Space in a game. The harness is reset on both
// sides of a test, so no held key or buffered character carries over.
struct PadInput : ::testing::Test {
    void SetUp() override
    {
        harness::reset();
        harness::start_graphics();
    }
    void TearDown() override { harness::reset(); }
};
}  // namespace

TEST_F(PadInput, ButtonsBecomeKeysAsReadkeyGivesThem)
{
    ScreenScope menu(Screen::title_menu);
    pad_button(3, PadButton::south, true);
    EXPECT_NE(key[KEY_ENTER], 0);
    // The scancode sits above the low eight bits and the character in them, so the stick's Down
    // further on, having no character, reads as `KEY_DOWN << 8` alone.
    EXPECT_EQ(readkey(), KEY_ENTER << 8 | 13);
    pad_button(3, PadButton::south, false);
    EXPECT_EQ(key[KEY_ENTER], 0);
    pad_axis(3, PadAxis::left_y, 32767);
    EXPECT_NE(key[KEY_DOWN], 0);
    EXPECT_EQ(readkey(), KEY_DOWN << 8);
    pad_removed(3);
    EXPECT_EQ(key[KEY_DOWN], 0);
    EXPECT_FALSE(keypressed());
}

TEST_F(PadInput, APadPressIsFreshEvenWhileTheSameKeyIsHeldStale)
{
    ScreenScope game(Screen::game);
    harness::key_down(KEY_SPACE, ' ');
    // Empties the buffer but leaves Space held, so the next key_down counts as a repeat.
    clear_keybuf();
    harness::key_down(KEY_SPACE, ' ');  // the keyboard's auto-repeat: swallowed
    EXPECT_FALSE(keypressed());
    pad_button(0, PadButton::south, true);
    EXPECT_NE(key[KEY_SPACE], 0);
    EXPECT_EQ(readkey(), KEY_SPACE << 8 | ' ');
}
