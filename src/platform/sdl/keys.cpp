#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include "platform/sdl/keys.h"

#include <allegro/internal/aintern.h>

#include <bitset>

#include "platform/backend.h"

namespace {
// Keys other than the letters, digits and function keys, which follow in
// runs in both numberings.
struct KeyPair {
    SDL_Scancode sdl;
    int key;
};
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_RETURN, KEY_ENTER},
    {SDL_SCANCODE_ESCAPE, KEY_ESC},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUALS},
    {SDL_SCANCODE_LEFTBRACKET, KEY_OPENBRACE},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_CLOSEBRACE},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_NONUSBACKSLASH, KEY_BACKSLASH2},
    {SDL_SCANCODE_SEMICOLON, KEY_COLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_QUOTE},
    {SDL_SCANCODE_GRAVE, KEY_TILDE},
    {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_STOP},
    {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK},
    {SDL_SCANCODE_PRINTSCREEN, KEY_PRTSCR},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCRLOCK},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_INSERT, KEY_INSERT},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_PAGEUP, KEY_PGUP},
    {SDL_SCANCODE_DELETE, KEY_DEL},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_PAGEDOWN, KEY_PGDN},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, KEY_SLASH_PAD},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_ASTERISK},
    {SDL_SCANCODE_KP_MINUS, KEY_MINUS_PAD},
    {SDL_SCANCODE_KP_PLUS, KEY_PLUS_PAD},
    {SDL_SCANCODE_KP_ENTER, KEY_ENTER_PAD},
    {SDL_SCANCODE_KP_0, KEY_0_PAD},
    {SDL_SCANCODE_KP_PERIOD, KEY_DEL_PAD},
    {SDL_SCANCODE_KP_EQUALS, KEY_EQUALS_PAD},
    {SDL_SCANCODE_APPLICATION, KEY_MENU},
    {SDL_SCANCODE_LCTRL, KEY_LCONTROL},
    {SDL_SCANCODE_LSHIFT, KEY_LSHIFT},
    {SDL_SCANCODE_LALT, KEY_ALT},
    {SDL_SCANCODE_LGUI, KEY_LWIN},
    {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
    {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
    {SDL_SCANCODE_RALT, KEY_ALTGR},
    {SDL_SCANCODE_RGUI, KEY_RWIN},
};

// The characters of keys that type no text but gave one on the library's
// X11 keyboard.
int control_character(SDL_Scancode s)
{
    switch (s) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return '\r';
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return '\t';
    case SDL_SCANCODE_DELETE: return 127;
    default: return 0;
    }
}

// Modifiers and locks enter no key buffer, as on the library's X11
// keyboard: -1 drops their entry (0 would be an entry without a character).
bool is_modifier(int key) { return key >= KEY_MODIFIERS && key < KEY_MAX; }

// A press that may type a character, waiting for the text event that
// follows it in the same pass.
int waiting_press = 0;
// Keys whose presses the game never saw (the fullscreen hotkeys): their
// releases are not its either.
std::bitset<SDL_NUM_SCANCODES> taken;
std::bitset<KEY_MAX> held;  // the library's keys pressed and not let go
int fullscreen_presses = 0;
int screenshot_presses = 0;

void press(int key, int character)
{
    held.set(key);
    _handle_key_press(character, key);
    wake_waiting_loop();
}

void release(int key)
{
    held.reset(key);
    _handle_key_release(key);
    wake_waiting_loop();
}

void flush_waiting()
{
    if (waiting_press) press(waiting_press, 0);
    waiting_press = 0;
}

// The first character of UTF-8 text, when it has a single byte in the
// game's 8-bit characters (Latin-1), else 0.
int latin1_of(const char* text)
{
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    if (b[0] < 0x80) return b[0];
    if ((b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80) {
        int c = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
        return c < 256 ? c : 0;
    }
    return 0;
}

bool is_fullscreen_hotkey(const SDL_KeyboardEvent& k)
{
    if (k.keysym.scancode == SDL_SCANCODE_F11) return true;
    return (k.keysym.scancode == SDL_SCANCODE_RETURN ||
            k.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
           (k.keysym.mod & KMOD_ALT);
}

void key_down(const SDL_KeyboardEvent& k)
{
    flush_waiting();
    const bool screenshot = k.keysym.scancode == SDL_SCANCODE_PRINTSCREEN;
    if (screenshot || is_fullscreen_hotkey(k)) {
        taken.set(k.keysym.scancode);
        if (!k.repeat) {
            ++(screenshot ? screenshot_presses : fullscreen_presses);
            wake_waiting_loop();
        }
        return;
    }
    const int key = library_scancode(k.keysym.scancode);
    if (!key) return;
    // Pause as the library's own keyboard has it (keyboard_rules.h counts
    // on it): every other press is its release, and its releases are none.
    if (key == KEY_PAUSE && held.test(key)) return release(key);
    if (is_modifier(key)) return press(key, -1);
    if (const int c = control_character(k.keysym.scancode)) return press(key, c);
    // Ctrl with a letter types its control character, as on a terminal
    // (SDL gives it no text); a key that may type otherwise gets its
    // character from the next event, if at all.
    if (k.keysym.mod & KMOD_CTRL)
        press(key, key >= KEY_A && key <= KEY_Z ? 1 + key - KEY_A : 0);
    else
        waiting_press = key;
}

void key_up(const SDL_KeyboardEvent& k)
{
    flush_waiting();
    if (taken.test(k.keysym.scancode)) {
        taken.reset(k.keysym.scancode);
        return;
    }
    const int key = library_scancode(k.keysym.scancode);
    if (key && key != KEY_PAUSE && held.test(key)) release(key);
}
}  // namespace

int library_scancode(SDL_Scancode s)
{
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return KEY_A + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return KEY_1 + (s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return KEY_0;
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return KEY_F1 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return KEY_1_PAD + (s - SDL_SCANCODE_KP_1);
    for (const KeyPair& p : kKeys)
        if (p.sdl == s) return p.key;
    return 0;
}

void keys_take(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN: key_down(e.key); break;
    case SDL_KEYUP: key_up(e.key); break;
    case SDL_TEXTINPUT:
        if (waiting_press) press(waiting_press, latin1_of(e.text.text));
        waiting_press = 0;
        break;
    default: flush_waiting(); break;
    }
}

void keys_end_of_events() { flush_waiting(); }

int keys_take_fullscreen_presses()
{
    const int n = fullscreen_presses;
    fullscreen_presses = 0;
    return n;
}

int keys_take_screenshot_presses()
{
    const int n = screenshot_presses;
    screenshot_presses = 0;
    return n;
}
