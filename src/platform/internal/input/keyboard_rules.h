// What the platform layer adds to the game library's keyboard, applied to
// every key event before the screens see it:
//  - a key held from before a clear_keybuf gives no auto-repeat until it is
//    let go: its key[] state stays released and nothing of it enters the
//    key buffer (so Space held while the last life goes neither skips the
//    game-over screen nor types blanks into the name). The title menu is
//    the exception for keys pressed on it: it empties the buffer after every
//    press and repeats a held arrow at the keyboard's rate by that;
//  - numpad Enter is Enter, in key[] and in the buffer;
//  - in a game, the keys the player bound with key_left, key_right and
//    key_fire act as the arrows and Space (which keep working too);
//  - P, Pause and Esc are told to the pause.
//
// The real backend calls these from the game library's keyboard callbacks
// (its input thread); the test harness calls them as its keyboard.
#pragma once

// Reads the key bindings from the settings; a binding that is no key, or a
// key the game already uses for something else, is reported and left at its
// default. Call before the keyboard delivers events.
void keyboard_rules_start();

// A key went down (a first press or the keyboard's auto-repeat); the game
// library has just set key[scancode]. Sets key[] as the rules say; returns
// false when nothing of this press is to enter the key buffer.
bool keyboard_down(int scancode);
// A key was let go; the library has just cleared key[scancode].
void keyboard_up(int scancode);
// The scancode a press enters the buffer with (numpad Enter as Enter). Call
// once for each press that enters it: the pad's typing follows them.
int keyboard_buffered_scancode(int scancode);
// Whether a press of this key may enter the buffer now. Presses that the pad
// puts in always may.
bool keyboard_buffer_accepts(int scancode);

// clear_keybuf has emptied the buffer: every held key goes stale (see above).
void keyboard_cleared();
// A held key stays released, with no auto-repeat, until it is let go (the
// Esc that ends a pause must not end the game).
void keyboard_swallow(int scancode);

// Forgets every held key (tests).
void keyboard_rules_reset();

// While one lives, presses put into the buffer come from the pad and are
// taken as they are. For the thread that puts them in.
struct PadKeysScope {
    PadKeysScope();
    ~PadKeysScope();
    PadKeysScope(const PadKeysScope&) = delete;
    PadKeysScope& operator=(const PadKeysScope&) = delete;
};
