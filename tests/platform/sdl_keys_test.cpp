// The SDL backend's keyboard: SDL's key and text events into the game
// library's key[] and key buffer, with no display (the events are made
// here, as SDL would deliver them) and no keyboard rules.
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal/input/key_names.h"
#include "platform/sdl/keys.h"
#include "platform/sdl_sound/library_without_system.h"

void wake_waiting_loop() {}

namespace {
SDL_Event key_event(Uint32 type, SDL_Scancode s, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = s;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event down(SDL_Scancode s, Uint16 mod = KMOD_NONE) { return key_event(SDL_KEYDOWN, s, mod); }
SDL_Event up(SDL_Scancode s, Uint16 mod = KMOD_NONE) { return key_event(SDL_KEYUP, s, mod); }
SDL_Event text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// One pass of SDL's queue, then what the key buffer holds.
std::vector<int> buffered_after(const std::vector<SDL_Event>& events)
{
    for (const SDL_Event& e : events) keys_take(e);
    keys_end_of_events();
    std::vector<int> got;
    while (keypressed()) got.push_back(readkey());
    return got;
}

struct SdlKeys : ::testing::Test {
    static void SetUpTestSuite()
    {
        ASSERT_EQ(install_allegro_without_system(&errno, atexit), 0);
        ASSERT_EQ(install_keyboard(), 0);
    }
    void TearDown() override
    {
        // Every key let go (Pause, whose releases are presses, aside).
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
            if (s != SDL_SCANCODE_PAUSE) keys_take(up(SDL_Scancode(s)));
        keys_end_of_events();
        clear_keybuf();
        keys_take_fullscreen_presses();
    }
};

int entry(int key, int character) { return (key << 8) | character; }

TEST_F(SdlKeys, EachPressEntersTheBufferWithTheCharacterOfItsTextOrNone)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<int> buffered;
    };
    const Case cases[] = {
        {"a letter and its text",
         {down(SDL_SCANCODE_A), text("a"), up(SDL_SCANCODE_A)},
         {entry(KEY_A, 'a')}},
        // Shift enters nothing: a 0 of its own would end a typed name.
        {"shift and a letter",
         {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_A, KMOD_LSHIFT), text("A"),
          up(SDL_SCANCODE_A, KMOD_LSHIFT), up(SDL_SCANCODE_LSHIFT)},
         {entry(KEY_A, 'A')}},
        {"Ctrl and a letter, which SDL gives no text",
         {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_A, KMOD_LCTRL),
          up(SDL_SCANCODE_A, KMOD_LCTRL), up(SDL_SCANCODE_LCTRL)},
         {entry(KEY_A, 1)}},
        {"a letter whose text never came", {down(SDL_SCANCODE_B)}, {entry(KEY_B, 0)}},
        {"two letters in one pass",
         {down(SDL_SCANCODE_Z), text("z"), down(SDL_SCANCODE_X), text("x")},
         {entry(KEY_Z, 'z'), entry(KEY_X, 'x')}},
        {"a Latin-1 letter", {down(SDL_SCANCODE_E), text("\xc3\xa9")}, {entry(KEY_E, 0xe9)}},
        {"a letter beyond Latin-1",
         {down(SDL_SCANCODE_E), text("\xe2\x82\xac")},
         {entry(KEY_E, 0)}},
        {"Enter", {down(SDL_SCANCODE_RETURN)}, {entry(KEY_ENTER, '\r')}},
        {"numpad Enter", {down(SDL_SCANCODE_KP_ENTER)}, {entry(KEY_ENTER_PAD, '\r')}},
        {"Esc", {down(SDL_SCANCODE_ESCAPE)}, {entry(KEY_ESC, 27)}},
        {"Backspace", {down(SDL_SCANCODE_BACKSPACE)}, {entry(KEY_BACKSPACE, 8)}},
        {"an arrow", {down(SDL_SCANCODE_LEFT), up(SDL_SCANCODE_LEFT)}, {entry(KEY_LEFT, 0)}},
        {"a repeated arrow",
         {down(SDL_SCANCODE_UP), key_event(SDL_KEYDOWN, SDL_SCANCODE_UP, KMOD_NONE, true),
          up(SDL_SCANCODE_UP)},
         {entry(KEY_UP, 0), entry(KEY_UP, 0)}},
        {"F11 asks for fullscreen", {down(SDL_SCANCODE_F11), up(SDL_SCANCODE_F11)}, {}},
        {"so does Alt+Enter",
         {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_RETURN, KMOD_LALT),
          up(SDL_SCANCODE_RETURN, KMOD_LALT), up(SDL_SCANCODE_LALT)},
         {}},
        {"a key the library has no name for", {down(SDL_SCANCODE_F20)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(buffered_after(c.events), c.buffered);
    }
}

TEST_F(SdlKeys, HotkeysAreCountedOnceEachAndNeverHeld)
{
    buffered_after({down(SDL_SCANCODE_F11), key_event(SDL_KEYDOWN, SDL_SCANCODE_F11, 0, true),
                    down(SDL_SCANCODE_RETURN, KMOD_RALT)});
    EXPECT_EQ(keys_take_fullscreen_presses(), 2);
    EXPECT_FALSE(key[KEY_F11]);
    EXPECT_FALSE(key[KEY_ENTER]);
    // The Enter whose press was a hotkey is let go by nobody's press.
    buffered_after({up(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_F11)});
    EXPECT_EQ(keys_take_fullscreen_presses(), 0);
}

TEST_F(SdlKeys, KeysAreHeldUntilLetGoAndPauseTogglesAsTheLibrarysOwn)
{
    buffered_after({down(SDL_SCANCODE_SPACE), text(" ")});
    EXPECT_TRUE(key[KEY_SPACE]);
    buffered_after({up(SDL_SCANCODE_SPACE)});
    EXPECT_FALSE(key[KEY_SPACE]);

    // Each press of Pause is a press or a release in turn; its releases are none.
    buffered_after({down(SDL_SCANCODE_PAUSE), up(SDL_SCANCODE_PAUSE)});
    EXPECT_TRUE(key[KEY_PAUSE]);
    buffered_after({down(SDL_SCANCODE_PAUSE), up(SDL_SCANCODE_PAUSE)});
    EXPECT_FALSE(key[KEY_PAUSE]);
}

// Every key a setting can name (key_names.h) comes from some key of SDL's.
TEST_F(SdlKeys, EveryNamedKeyHasAnSdlKey)
{
    std::vector<bool> reached(KEY_MAX, false);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (int k = library_scancode(SDL_Scancode(s))) reached[k] = true;
    for (int k = 1; k < KEY_MAX; ++k) {
        if (!key_name(k).empty()) {
            EXPECT_TRUE(reached[k]) << key_name(k);
        }
    }
}
}  // namespace
