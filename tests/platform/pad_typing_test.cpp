// The pad's typing as key events: what each press types, and that it only
// ever replaces a character it typed itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/allegro312.h"
#include "platform/internal/input/pad_typing.h"
#include "rules/name_entry.h"

namespace {
// One step: a pad action, or a key of the keyboard that entered the buffer.
struct Step {
    // Chooses which of the other two fields typed() reads: the action when true, the scancode when
    // false.
    bool pad;
    PadTypingAction action;
    int scancode;
};
constexpr Step up{true, PadTypingAction::next, 0};
constexpr Step down{true, PadTypingAction::previous, 0};
constexpr Step keep{true, PadTypingAction::keep, 0};
constexpr Step erase{true, PadTypingAction::erase, 0};
// The action here is only a filler, since typed() never looks at it for a keyboard step.
constexpr Step keyboard(int scancode) { return {false, PadTypingAction::keep, scancode}; }

std::vector<Step> times(int n, Step s) { return std::vector<Step>(size_t(n), s); }
std::vector<Step> repeat(int n, const std::vector<Step>& steps)
{
    std::vector<Step> all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), steps.begin(), steps.end());
    return all;
}
// The left side is taken by value, so the steps are appended to a copy and the caller's vector
// stays as it was.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the pad typed, Backspace as '<'.
std::string typed(const std::vector<Step>& steps)
{
    // A fresh PadTyping for every call, told of one name entry, so no case inherits another's
    // character or name length.
    PadTyping t;
    t.follow(1);
    std::string out;
    for (const Step& s : steps) {
        if (!s.pad) {
            // A keyboard key only informs the PadTyping and adds nothing to the result, which
            // holds the pad's own output alone.
            t.key_entered(s.scancode);
            continue;
        }
        // One action can give several keys: replacing A with B comes back as Backspace and then B,
        // which reads as "<B" here.
        for (const PadKey& k : t.act(s.action))
            out += k.scancode == KEY_BACKSPACE ? '<' : char(k.ascii);
    }
    return out;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string typed;
};
}  // namespace

TEST(PadTyping, UpAndDownTypeACharacterThenReplaceOnlyThatOne)
{
    // Taken from the list itself, so the cases that go round its end hold whatever character
    // stands last.
    const char last = kPadCharacters[kPadCharacterCount - 1];
    // With the name full, {up, up, down} gives A, A and the last character: nothing was stored, so
    // each press begins afresh with no '<'. With one place left, the first A is stored and fills
    // the name, yet the second Up may still replace it, giving "A<B".
    const Case cases[] = {
        {"Up begins at A", {up}, "A"},
        {"Up again replaces it", {up, up, up}, "A<B<C"},
        {"Down begins at the list's end", {down}, std::string(1, last)},
        {"Down from A goes round", {up, down}, std::string("A<") + last},
        {"Right keeps it: the next Up is a new character", {up, keep, up}, "AA"},
        {"Left is Backspace, and the next Up is new", {up, erase, up}, "A<A"},
        {"Left on nothing typed is Backspace all the same", {erase, erase}, "<<"},
        {"a key from the keyboard keeps the pad's character", {up, keyboard(KEY_B), up}, "AA"},
        {"a name at its limit: Up types what the entry ignores, and never replaces",
         times(kNameLength, keyboard(KEY_A)) + std::vector<Step>{up, up, down},
         std::string("AA") + last},
        {"one place left: that one is replaced",
         times(kNameLength - 1, keyboard(KEY_A)) + std::vector<Step>{up, up}, "A<B"},
        {"a key without a character takes a place too",
         times(kNameLength - 1, keyboard(KEY_A)) + std::vector<Step>{keyboard(KEY_LEFT), up, up},
         "AA"},
        {"Backspace on the keyboard makes room",
         times(kNameLength, keyboard(KEY_A)) + std::vector<Step>{keyboard(KEY_BACKSPACE), up, up},
         "A<B"},
        {"the pad's own characters fill the name, then it is at its limit",
         repeat(kNameLength, {up, keep}) + std::vector<Step>{up, up},
         std::string(size_t(kNameLength), 'A') + "AA"},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.steps), c.typed) << c.what;
}

TEST(PadTyping, AnotherNameEntryStartsFromAnEmptyName)
{
    PadTyping t;
    t.follow(1);
    // Fills the name to its limit using keyboard keys alone, so the pad has no character of its
    // own to replace.
    for (int i = 0; i < kNameLength; ++i) t.key_entered(KEY_A);
    t.follow(1);  // the same entry: still full
    EXPECT_EQ(t.act(PadTypingAction::next).size(), 1u);
    EXPECT_EQ(t.act(PadTypingAction::next).size(), 1u) << "at the limit: no Backspace";
    // A different number means a new entry, and the count of characters goes back to none.
    t.follow(2);
    // Types the first A into the empty name; the press after it is the one that has something to
    // replace.
    t.act(PadTypingAction::next);
    EXPECT_EQ(t.act(PadTypingAction::next).size(), 2u) << "room again: Backspace and B";
}

TEST(PadTyping, TheCharactersAreTypedWithTheirOwnKeys)
{
    // A-Z, 0-9, a space and a few signs, each a key the entry stores (never
    // Backspace, Esc or Enter), with the character code it shows.
    const std::string all(kPadCharacters);
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_NE(all.find(c), std::string::npos) << c;
    for (char c = '0'; c <= '9'; ++c) EXPECT_NE(all.find(c), std::string::npos) << c;
    // Pins the order too, since Up walks through it: 26 letters, 10 digits and the space make 37.
    // The signs after them are left open.
    EXPECT_EQ(all.substr(0, 37), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    for (char c : all) {
        const PadKey k = pad_character_key(c);
        EXPECT_EQ(k.ascii, c);
        EXPECT_TRUE(k.scancode != KEY_BACKSPACE && k.scancode != KEY_ESC &&
                    k.scancode != KEY_ENTER && k.scancode > 0 && k.scancode < KEY_MAX)
            << c;
    }
    // The loop only proves that each scancode is an allowed one; these three prove it is the right
    // key, with one example each for letters, digits and the space.
    EXPECT_EQ(pad_character_key('Z').scancode, KEY_Z);
    EXPECT_EQ(pad_character_key('7').scancode, KEY_7);
    EXPECT_EQ(pad_character_key(' ').scancode, KEY_SPACE);
}
