// How a pad types a name. The name entry reads keys, and keeps every rule of
// its own (each key sounds, the name's length limit, Esc gives "Anonymous");
// the pad only makes the key events a keyboard would:
//
//   Up, Down      change the character at the cursor through kPadCharacters:
//                 the first press types a new character ('A' for Up, the
//                 list's last for Down), each further one replaces it
//                 (a take-back Backspace, then the next character: one click)
//   Right, South  keep it: the next Up or Down types a new one
//   Left, West    Backspace
//
// To replace only the character it typed, the pad follows the name as the
// name entry counts it: every key that enters the key buffer while the entry
// runs, the keyboard's too (a key typed on the keyboard keeps the pad's
// character where it is). A new character is only begun while the name has
// room for it; at the limit Up and Down type one that the entry ignores.
#pragma once

#include <vector>

#include "platform/internal/input/pad_key.h"

// What Up and Down step through, in this order, round and round.
constexpr char kPadCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-!?";
constexpr int kPadCharacterCount = int(sizeof kPadCharacters) - 1;

enum class PadTypingAction { next, previous, keep, erase };

// The key a keyboard types the character with: its scancode and the
// character code readkey gives.
PadKey pad_character_key(char c);

// The Backspace that takes back the pad's character before the next one
// replaces it: a Backspace without a character code (the keyboard's has 8),
// so that the key click of the two keys can sound once (allegro312.cpp).
bool is_pad_take_back(int readkey_value);

class PadTyping {
public:
    // The name entry running now, told by screen_changes(): another one
    // starts from an empty name.
    void follow(unsigned entry);
    // The keys, each pressed and let go, that act out a on the name.
    std::vector<PadKey> act(PadTypingAction a);
    // A key from elsewhere (the keyboard) entered the buffer.
    void key_entered(int scancode);

private:
    void count(int scancode);
    unsigned entry_ = 0;
    int length_ = 0;      // the places the name holds, as the name entry counts them
    int character_ = -1;  // the index of the character the pad may still change, or -1
};
