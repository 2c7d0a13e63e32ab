// The pad's meaning as keys: the table, the stick's dead zone, and how pad
// events become key events.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/allegro312.h"
#include "platform/internal/input/pad_mapping.h"

namespace {
struct Row {
    PadButton button;
    Screen screen;
    std::optional<int> scancode;  // none: the button does nothing there
    int ascii;
};

const Row kTable[] = {
    {PadButton::dpad_up, Screen::title_menu, KEY_UP, 0},
    {PadButton::dpad_down, Screen::game, KEY_DOWN, 0},
    {PadButton::dpad_left, Screen::game, KEY_LEFT, 0},
    {PadButton::dpad_right, Screen::title_menu, KEY_RIGHT, 0},
    {PadButton::south, Screen::game, KEY_SPACE, ' '},
    {PadButton::south, Screen::title_menu, KEY_ENTER, 13},
    {PadButton::south, Screen::game_over, KEY_ENTER, 13},
    // Start pauses a game as P does, and is Enter everywhere else.
    {PadButton::start, Screen::game, KEY_P, 'p'},
    {PadButton::start, Screen::title_menu, KEY_ENTER, 13},
    {PadButton::start, Screen::name_entry, KEY_ENTER, 13},
    {PadButton::start, Screen::game_over, KEY_ENTER, 13},
    // In the name entry the D-pad, South and West type (pad_typing.h).
    {PadButton::dpad_up, Screen::name_entry, std::nullopt, 0},
    {PadButton::dpad_right, Screen::name_entry, std::nullopt, 0},
    {PadButton::south, Screen::name_entry, std::nullopt, 0},
    {PadButton::west, Screen::name_entry, std::nullopt, 0},
    {PadButton::back, Screen::game, KEY_ESC, 27},
    {PadButton::back, Screen::name_entry, KEY_ESC, 27},
    {PadButton::back, Screen::title_menu, KEY_ESC, 27},
    // Any other button goes on from the "press any key" screens only.
    {PadButton::north, Screen::game_over, KEY_SPACE, ' '},
    {PadButton::west, Screen::hall_of_fame, KEY_SPACE, ' '},
    {PadButton::right_shoulder, Screen::hall_of_fame, KEY_SPACE, ' '},
    // North opens the options screen from the title menu and, through a
    // pause, from a game: F10, which has no character for a name to take.
    {PadButton::north, Screen::title_menu, KEY_F10, 0},
    {PadButton::north, Screen::game, KEY_F10, 0},
    {PadButton::north, Screen::name_entry, std::nullopt, 0},
    {PadButton::north, Screen::options, std::nullopt, 0},
    // The options screen: choose with the D-pad, act with south, leave with Back.
    {PadButton::south, Screen::options, KEY_ENTER, 13},
    {PadButton::back, Screen::options, KEY_ESC, 27},
    {PadButton::east, Screen::title_menu, std::nullopt, 0},
    {PadButton::east, Screen::name_entry, std::nullopt, 0},
    {PadButton::left_shoulder, Screen::none, std::nullopt, 0},
};
}  // namespace

TEST(PadMapping, EachButtonOnEachScreen)
{
    for (const Row& r : kTable) {
        auto k = pad_key_for_button(r.button, r.screen);
        SCOPED_TRACE(std::string(screen_name(r.screen)) + " button " +
                     std::to_string(int(r.button)));
        ASSERT_EQ(k.has_value(), r.scancode.has_value());
        if (!k) continue;
        EXPECT_EQ(k->scancode, *r.scancode);
        EXPECT_EQ(k->ascii, r.ascii);
    }
}

TEST(PadMapping, TheStickRestsInItsDeadZoneAndDoesNotChatterAtTheEdge)
{
    // The rule's values: the stick rests inside +-8000, engages at 16000
    // and lets go only back inside the dead zone.
    struct Case {
        int value, before, expected;
    };
    const Case cases[] = {
        {0, 0, 0},        {7999, 0, 0},    {-7999, 0, 0},
        {15999, 0, 0},  // past the dead zone, not yet engaged
        {16000, 0, +1},   {-16000, 0, -1}, {32767, 0, +1},
        {-32768, 0, -1},  {15999, +1, +1},  // engaged: held until back in the dead zone
        {8000, +1, +1},   {7999, +1, 0},   {-8000, -1, -1},
        {-7999, -1, 0},   {-15999, +1, 0},  // never flips sides without engaging
        {-16000, +1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stick_direction(c.value, c.before), c.expected)
            << c.value << " from " << c.before;
}

TEST(PadMapping, AKeyStaysDownWhileAnyControlHoldsIt)
{
    PadTranslator t;
    using V = std::vector<PadKeyEvent>;
    EXPECT_EQ(t.button(0, PadButton::dpad_left, true, Screen::game), (V{{KEY_LEFT, true, 0}}));
    // The stick pushed left as well: a second press, as a second key would be.
    EXPECT_EQ(t.axis(0, PadAxis::left_x, -30000, Screen::game), (V{{KEY_LEFT, true, 0}}));
    EXPECT_EQ(t.button(0, PadButton::dpad_left, false, Screen::game), V{});
    EXPECT_EQ(t.axis(0, PadAxis::left_x, -12000, Screen::game), V{});  // still past the dead zone
    EXPECT_EQ(t.axis(0, PadAxis::left_x, 0, Screen::game), (V{{KEY_LEFT, false, 0}}));
    // Straight across: left lets go, right engages.
    t.axis(0, PadAxis::left_x, -20000, Screen::game);
    EXPECT_EQ(t.axis(0, PadAxis::left_x, 20000, Screen::game),
              (V{{KEY_LEFT, false, 0}, {KEY_RIGHT, true, 0}}));
    EXPECT_EQ(t.axis(0, PadAxis::left_y, -20000, Screen::game), (V{{KEY_UP, true, 0}}));
    EXPECT_EQ(t.axis(0, PadAxis::other, 20000, Screen::game), V{});  // triggers, right stick
}

TEST(PadMapping, AButtonLetsGoOfTheKeyItPressedAfterTheScreenChanged)
{
    PadTranslator t;
    using V = std::vector<PadKeyEvent>;
    EXPECT_EQ(t.button(0, PadButton::south, true, Screen::game), (V{{KEY_SPACE, true, ' '}}));
    EXPECT_EQ(t.button(0, PadButton::south, true, Screen::game), V{});  // no second down
    EXPECT_EQ(t.button(0, PadButton::south, false, Screen::game_over), (V{{KEY_SPACE, false, 0}}));
    EXPECT_EQ(t.button(0, PadButton::south, true, Screen::title_menu), (V{{KEY_ENTER, true, 13}}));
    EXPECT_EQ(t.button(0, PadButton::east, true, Screen::game), V{});
    EXPECT_EQ(t.button(0, PadButton::east, false, Screen::game_over), V{});  // pressed nothing
}

TEST(PadMapping, APadPulledOutLetsGoOfItsKeysOnly)
{
    PadTranslator t;
    using V = std::vector<PadKeyEvent>;
    t.button(1, PadButton::dpad_right, true, Screen::game);
    t.axis(1, PadAxis::left_y, 30000, Screen::game);
    t.button(2, PadButton::dpad_right, true, Screen::game);
    t.button(2, PadButton::south, true, Screen::game);
    EXPECT_EQ(t.removed(1), (V{{KEY_DOWN, false, 0}}));  // Right is still held by pad 2
    EXPECT_EQ(t.removed(2), (V{{KEY_SPACE, false, 0}, {KEY_RIGHT, false, 0}}));
    // A pad plugged in again under the same number starts at rest.
    EXPECT_EQ(t.axis(1, PadAxis::left_y, 12000, Screen::game), V{});
}

TEST(PadMapping, TheFirePauseAndBackButtonsAreTheOnesBound)
{
    const PadBindings bound{PadButton::west, PadButton::right_shoulder, PadButton::east};
    const Row rows[] = {
        {PadButton::west, Screen::game, KEY_SPACE, ' '},
        {PadButton::south, Screen::game, std::nullopt, 0},
        {PadButton::right_shoulder, Screen::game, KEY_P, 'p'},
        {PadButton::start, Screen::game, std::nullopt, 0},
        {PadButton::start, Screen::title_menu, KEY_ENTER, 13},
        {PadButton::south, Screen::options, KEY_ENTER, 13},
        {PadButton::east, Screen::game, KEY_ESC, 27},
        {PadButton::east, Screen::options, KEY_ESC, 27},
        {PadButton::east, Screen::name_entry, KEY_ESC, 27},
        {PadButton::back, Screen::title_menu, std::nullopt, 0},
        {PadButton::back, Screen::game_over, KEY_SPACE, ' '},    // any button goes on there
        {PadButton::west, Screen::name_entry, std::nullopt, 0},  // it still types
    };
    for (const Row& r : rows) {
        auto k = pad_key_for_button(r.button, r.screen, bound);
        SCOPED_TRACE(std::string(screen_name(r.screen)) + " button " +
                     std::to_string(int(r.button)));
        ASSERT_EQ(k.has_value(), r.scancode.has_value());
        if (k) {
            EXPECT_EQ(k->scancode, *r.scancode);
        }
    }
    // Bound twice, a button fires rather than pauses.
    const PadBindings twice{PadButton::start, PadButton::start, PadButton::back};
    EXPECT_EQ(pad_key_for_button(PadButton::start, Screen::game, twice)->scancode, KEY_SPACE);

    for (int b = 0; b < int(PadButton::count); ++b)
        EXPECT_EQ(pad_button_named(pad_button_name(PadButton(b))), PadButton(b));
    EXPECT_EQ(pad_button_named("nothing"), std::nullopt);
}
