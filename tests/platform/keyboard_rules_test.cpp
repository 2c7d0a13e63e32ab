// The platform's rules over the keyboard: held keys after clear_keybuf,
// numpad Enter, the key bindings of a game and their names, the volumes.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/internal/input/key_names.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/internal/sound/volume_settings.h"
#include "platform/screen_tag.h"
#include "platform/settings/settings.h"

namespace {
struct Keyboard : ::testing::Test {
    void SetUp() override
    {
        settings_clear();
        harness::reset();
        harness::start_graphics();
    }
    void TearDown() override
    {
        settings_clear();
        keyboard_rules_start();
        harness::reset();
    }
};

// The keyboard's auto-repeat of a held key, as X delivers it: more presses
// with no release between.
void auto_repeat(int scancode, int ascii, int times = 3)
{
    for (int i = 0; i < times; ++i) harness::key_down(scancode, ascii);
}
}  // namespace

TEST_F(Keyboard, AKeyHeldAcrossClearKeybufGivesNoAutoRepeatUntilLetGo)
{
    ScreenScope game(Screen::game);
    harness::key_down(KEY_SPACE, ' ');
    auto_repeat(KEY_SPACE, ' ');
    EXPECT_EQ(harness::keys_waiting(), 4u) << "held in its own screen, it repeats";
    {
        ScreenScope over(Screen::game_over);
        clear_keybuf();
        auto_repeat(KEY_SPACE, ' ');
        EXPECT_EQ(key[KEY_SPACE], 0);
        EXPECT_FALSE(keypressed());
        // Let go and pressed again: a fresh key.
        harness::key_up(KEY_SPACE);
        harness::key_down(KEY_SPACE, ' ');
        EXPECT_NE(key[KEY_SPACE], 0);
        EXPECT_EQ(harness::keys_in_buffer(), (std::vector<int>{KEY_SPACE << 8 | ' '}));
    }
}

TEST_F(Keyboard, EveryScreenButTheMenuStopsTheRepeatOfItsOwnKeys)
{
    {
        // The hall of fame empties the buffer after its wait: a key pressed
        // during the wait and still held must not close it.
        ScreenScope fame(Screen::hall_of_fame);
        harness::key_down(KEY_ENTER, 13);
        clear_keybuf();
        auto_repeat(KEY_ENTER, 13);
        EXPECT_FALSE(keypressed());
        harness::key_up(KEY_ENTER);
    }
    ScreenScope menu(Screen::title_menu);
    // The menu's own presses repeat after its clear_keybuf: that is how a
    // held arrow moves the selection on.
    harness::key_down(KEY_DOWN);
    clear_keybuf();
    harness::key_down(KEY_DOWN);
    EXPECT_NE(key[KEY_DOWN], 0);
    EXPECT_TRUE(keypressed());
    // A key held over from another screen does not.
    harness::key_up(KEY_DOWN);
    {
        ScreenScope fame(Screen::hall_of_fame);
        harness::key_down(KEY_ESC, 27);
    }
    clear_keybuf();
    auto_repeat(KEY_ESC, 27);
    EXPECT_EQ(key[KEY_ESC], 0);
    EXPECT_FALSE(keypressed());
}

TEST_F(Keyboard, NumpadEnterIsEnter)
{
    harness::key_down(KEY_ENTER_PAD, 13);
    EXPECT_NE(key[KEY_ENTER], 0);
    EXPECT_EQ(readkey(), KEY_ENTER << 8 | 13);
    // Either Enter let go while the other is held keeps Enter down.
    harness::key_down(KEY_ENTER, 13);
    harness::key_up(KEY_ENTER_PAD);
    EXPECT_NE(key[KEY_ENTER], 0);
    harness::key_up(KEY_ENTER);
    EXPECT_EQ(key[KEY_ENTER], 0);
    harness::key_down(KEY_ENTER_PAD, 13);
    harness::key_up(KEY_ENTER_PAD);
    EXPECT_EQ(key[KEY_ENTER], 0);
}

TEST_F(Keyboard, BoundKeysActAsTheGamesKeysInAGameOnly)
{
    settings_override("key_left", "a");
    settings_override("key_right", "D");
    settings_override("key_fire", "lctrl");
    keyboard_rules_start();
    {
        ScreenScope game(Screen::game);
        harness::key_down(KEY_A, 'a');
        harness::key_down(KEY_LCONTROL);
        EXPECT_NE(key[KEY_LEFT], 0);
        EXPECT_NE(key[KEY_SPACE], 0);
        EXPECT_EQ(key[KEY_RIGHT], 0);
        harness::key_up(KEY_A);
        EXPECT_EQ(key[KEY_LEFT], 0);
        // The arrow itself still works, and letting go of the bound key does
        // not release an arrow that is held.
        harness::key_down(KEY_RIGHT);
        harness::key_down(KEY_D, 'd');
        harness::key_up(KEY_D);
        EXPECT_NE(key[KEY_RIGHT], 0);
        harness::key_up(KEY_RIGHT);
        harness::key_up(KEY_LCONTROL);
        EXPECT_EQ(key[KEY_SPACE], 0);
    }
    ScreenScope menu(Screen::title_menu);
    harness::key_down(KEY_A, 'a');
    EXPECT_EQ(key[KEY_LEFT], 0) << "the menu's keys are its own";
}

TEST_F(Keyboard, ABadBindingIsReportedAndLeftAtItsDefault)
{
    settings_override("key_left", "leftish");
    settings_override("key_fire", "esc");
    testing::internal::CaptureStderr();
    keyboard_rules_start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("key_left = \"leftish\" is not a key name; using left"), std::string::npos)
        << err;
    EXPECT_NE(err.find("key_fire = \"esc\" already has a use in a game; using space"),
              std::string::npos)
        << err;
    ScreenScope game(Screen::game);
    harness::key_down(KEY_ESC, 27);
    EXPECT_EQ(key[KEY_SPACE], 0);
    harness::key_down(KEY_LEFT);
    EXPECT_NE(key[KEY_LEFT], 0);
}

TEST(KeyNames, NamesAndScancodes)
{
    struct Case {
        const char* name;
        int scancode;
    };
    const Case cases[] = {
        {"left", KEY_LEFT},
        {"Right", KEY_RIGHT},
        {"space", KEY_SPACE},
        {"a", KEY_A},
        {"Z", KEY_Z},
        {"0", KEY_0},
        {"9", KEY_9},
        {"lctrl", KEY_LCONTROL},
        {"rshift", KEY_RSHIFT},
        {"f1", KEY_F1},
        {"F12", KEY_F12},
        {"pad4", KEY_4_PAD},
        {"slash_pad", KEY_SLASH_PAD},
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_name(c.name), c.scancode) << c.name;
    for (const char* bad : {"", "f0", "f13", "f1x", "pad", "pad10", "ab", "ctrl", " left"})
        EXPECT_FALSE(key_from_name(bad).has_value()) << '"' << bad << '"';
}

TEST(Volumes, TheSettingsStandInForTheGamesMix)
{
    settings_clear();
    EXPECT_EQ(player_volumes(255, 175).digi, 255);
    EXPECT_EQ(player_volumes(255, 175).midi, 175);
    settings_override("sound_volume", "100");
    settings_override("music_volume", "255");
    EXPECT_EQ(player_volumes(255, 175).digi, 100);
    EXPECT_EQ(player_volumes(255, 175).midi, 255);
    EXPECT_EQ(player_volumes(-1, -1).digi, -1) << "-1 leaves a volume alone";

    settings_override("sound_volume", "loud");
    settings_override("music_volume", "256");
    testing::internal::CaptureStderr();
    const Volumes v = player_volumes(255, 175);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(v.digi, 255);
    EXPECT_EQ(v.midi, 175);
    EXPECT_NE(err.find("sound_volume = \"loud\" is not a whole number from 0 to 255; using 255"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("music_volume = \"256\""), std::string::npos) << err;
    settings_clear();
}
