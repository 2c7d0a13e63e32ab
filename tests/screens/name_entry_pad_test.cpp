// The name entry typed with a pad: the end of a game's own entry, for a
// score that enters the hall of fame, read through the keys the pad makes,
// with the keyboard beside it.
#include <string>
#include <vector>

#include "game/end_of_game.h"
#include "game/game.h"
#include "hiscore/hiscore.h"
#include "platform/internal/input/pad_input.h"
#include "rules/name_entry.h"
#include "screen_test.h"
#include "shell/resources.h"

namespace {
// One thing the player does: a pad button pressed and let go, the stick
// pushed and let back, or a key of the keyboard tapped.
struct Step {
    enum { button, stick, keyboard } kind;
    PadButton b;
    int value;  // the stick's vertical position; the keyboard's scancode
    int ascii;
};
Step pad(PadButton b) { return {Step::button, b, 0, 0}; }
Step stick_y(int value) { return {Step::stick, PadButton::count, value, 0}; }
Step keyboard(int scancode, int ascii)
{
    return {Step::keyboard, PadButton::count, scancode, ascii};
}

std::vector<Step> times(int n, Step s) { return std::vector<Step>(size_t(n), s); }
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Step up = pad(PadButton::dpad_up), down = pad(PadButton::dpad_down),
           right = pad(PadButton::dpad_right), left = pad(PadButton::dpad_left),
           start = pad(PadButton::start), back = pad(PadButton::back),
           south = pad(PadButton::south), west = pad(PadButton::west);

constexpr int kShowTicks = 150;  // the hall of fame's first wait, after the entry

// Runs the end of a game whose score enters the table, with the steps played
// one at a time, each once the entry waits for a key with an empty buffer,
// up to the hall of fame; returns the name entered.
std::string enter(const std::vector<Step>& steps)
{
    for (HISCORE& h : hall_of_fame) h.score = -1;
    score = 5;
    size_t next = 0;
    harness::on_tick = [&](long) {
        if (next >= steps.size() || keypressed()) return;
        const Step& s = steps[next++];
        switch (s.kind) {
        case Step::button:
            pad_button(0, s.b, true);
            pad_button(0, s.b, false);
            break;
        case Step::stick:
            pad_axis(0, PadAxis::left_y, s.value);
            pad_axis(0, PadAxis::left_y, 0);
            break;
        case Step::keyboard:
            harness::key_down(s.value, s.ascii);
            harness::key_up(s.value);
            break;
        }
    };
    harness::on_wait = [](int ticks) {
        if (ticks == kShowTicks) harness::stop();
    };
    EXPECT_FALSE(harness::run(end_of_game));
    EXPECT_EQ(next, steps.size()) << "the entry ended before the last step";
    EXPECT_EQ(hall_of_fame[0].score, 5);
    return hiscore_name(hall_of_fame[0]).data();
}

struct NameEntryByPad : screen_test::ScreenTest {};
}  // namespace

TEST_F(NameEntryByPad, ZK7TypedWithTheDPadEachPressClickingOnce)
{
    // From a new place Up begins at A, Down at the list's end (?), then
    // A-Z, 0-9, space, . - ! ? round and round.
    const std::vector<Step> steps = times(16, down) + std::vector<Step>{right} + times(11, up) +
                                    std::vector<Step>{south} + times(5, down) +
                                    std::vector<Step>{right} + times(8, down) +
                                    std::vector<Step>{start};
    EXPECT_EQ(enter(steps), "ZK 7");
    // Each press after a place's first is a Backspace and a character: two
    // key events, one click, as a letter typed on the keyboard; Right and
    // South make none; Start is Enter.
    const int events = 16 + 11 + 5 + 8 + 1;
    std::vector<const SAMPLE*> sounds{snd_hiscore};
    sounds.insert(sounds.end(), size_t(events), snd_posuv);
    sounds.push_back(snd_vyber);
    EXPECT_EQ(screen_test::played(), sounds);
}

TEST_F(NameEntryByPad, EachWayOfEnding)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string name;
    };
    const Case cases[] = {
        {"Back is Esc: Anonymous", {up, right, up, back}, "Anonymous"},
        {"Start on nothing typed: an empty name", {start}, ""},
        {"Left and West are Backspace",
         {up, right, up, up, left, up, right, up, west, start},
         "AA"},
        {"the stick types as the D-pad does",
         {stick_y(-30000), stick_y(-30000), stick_y(30000), right, stick_y(30000), start},
         "A?"},
        {"at the limit Up never replaces the last character",
         [] {
             std::vector<Step> s;
             for (int i = 0; i < kNameLength; ++i) s = s + std::vector<Step>{up, right};
             return s + std::vector<Step>{up, up, up, start};
         }(),
         std::string(size_t(kNameLength), 'A')},
        {"a key typed on the keyboard keeps the pad's letter",
         {up, keyboard(KEY_B, 'b'), up, up, start},
         "AbB"},
        {"the keyboard's Backspace takes the pad's letter away",
         {up, up, keyboard(KEY_BACKSPACE, 8), up, start},
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::reset();
        hiscore_reset(hall_of_fame);
        EXPECT_EQ(enter(c.steps), c.name);
    }
}

TEST_F(NameEntryByPad, EachKeyThePlayerPressesClicksOnce)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;  // Start (Enter) follows
        int clicks;               // before Start's
    };
    const Case cases[] = {
        {"a new character", {up}, 1},
        {"a character replaced twice", {up, up, down}, 3},
        {"West takes one away", {up, west}, 2},
        {"the keyboard's Backspace after the pad's letter", {up, keyboard(KEY_BACKSPACE, 8)}, 2},
        {"a keyboard letter, then the pad's", {keyboard(KEY_B, 'b'), up, up}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::reset();
        hiscore_reset(hall_of_fame);
        enter(c.steps + std::vector<Step>{start});
        std::vector<const SAMPLE*> sounds{snd_hiscore};
        sounds.insert(sounds.end(), size_t(c.clicks + 1), snd_posuv);
        sounds.push_back(snd_vyber);
        EXPECT_EQ(screen_test::played(), sounds);
    }
}
