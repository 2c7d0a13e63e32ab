/*
 * Acts out pad actions as keys while mirroring the name's length, since the entry's text is never
 * read back here. Keys made by act() and keys reported through key_entered() both end in count().
 * follow() must see a new entry first, or the old length and character carry over.
 */
#include "platform/internal/input/pad_typing.h"

#include <allegro.h>  // the KEY_ scancodes

#include "rules/name_entry.h"

PadKey pad_character_key(char c)
{
    if (c >= 'A' && c <= 'Z') return {KEY_A + (c - 'A'), c};
    if (c >= '0' && c <= '9') return {KEY_0 + (c - '0'), c};
    switch (c) {
    case '.': return {KEY_STOP, c};
    case '-': return {KEY_MINUS, c};
    case '!': return {KEY_1, c};  // with Shift
    case '?': return {KEY_SLASH, c};
    default: return {KEY_SPACE, ' '};
    }
}

namespace {
constexpr PadKey kTakeBack{KEY_BACKSPACE, 0};
}  // namespace

bool is_pad_take_back(int readkey_value)
{
    // The low eight bits hold the character code: 0 here, 8 for an ordinary Backspace, which
    // therefore does not match.
    return readkey_value == (kTakeBack.scancode << 8 | kTakeBack.ascii);
}

void PadTyping::follow(unsigned entry)
{
    if (entry == entry_) return;
    entry_ = entry;
    length_ = 0;
    character_ = -1;
}

void PadTyping::count(int scancode)
{
    // The name entry's own reading of a key (hall_of_fame_screen.cpp).
    if (scancode == KEY_BACKSPACE) {
        if (length_ > 0) --length_;
    } else if (scancode == KEY_ESC || scancode == KEY_ENTER) {
        length_ = 0;  // the entry is over
    } else if (length_ < kNameLength) {
        ++length_;
    }
}

void PadTyping::key_entered(int scancode)
{
    character_ = -1;
    count(scancode);
}

std::vector<PadKey> PadTyping::act(PadTypingAction a)
{
    std::vector<PadKey> keys;
    const PadKey backspace{KEY_BACKSPACE, 8};
    switch (a) {
    case PadTypingAction::keep: character_ = -1; break;
    case PadTypingAction::erase:
        keys.push_back(backspace);
        character_ = -1;
        break;
    case PadTypingAction::next:
    case PadTypingAction::previous: {
        const int step = a == PadTypingAction::next ? 1 : -1;
        int c = 0;
        if (character_ >= 0) {
            keys.push_back(kTakeBack);
            // Adding the count keeps the remainder from going negative: Down from 'A' gives (0 - 1
            // + 41) % 41 = 40, the '?'.
            c = (character_ + step + kPadCharacterCount) % kPadCharacterCount;
        } else {
            c = step > 0 ? 0 : kPadCharacterCount - 1;
        }
        // The place is taken only when the name has room; else the entry
        // ignores the key, and the next press tries anew.
        const bool room = keys.empty() ? length_ < kNameLength : true;
        keys.push_back(pad_character_key(kPadCharacters[c]));
        // Remembering a character that a full name refused would make the next press take back a
        // real one.
        character_ = room ? c : -1;
        break;
    }
    }
    // Counted last, so room was judged on the length before this press.
    for (const PadKey& k : keys) count(k.scancode);
    return keys;
}
