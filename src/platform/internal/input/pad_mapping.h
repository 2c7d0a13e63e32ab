// What a game pad's buttons and left stick mean, as keys: the pure part of
// pad input, with no pad library in it. A pad drives the same key[] state
// and key buffer as the keyboard, so the screens read it unchanged.
//
//   D-pad, left stick   the arrow keys (the stick past its dead zone)
//   south face button   the fire key in a game (Space), Enter on every other screen
//   Start               P in a game (pauses, and goes on), Enter elsewhere
//   Back / Select       Esc (so a name entry ends with "Anonymous")
//   (the fire, pause and back buttons as bound: PadBindings)
//   north face button   the options key (F10) on the title menu and in a game
//                       (where a pause takes it)
//   any other button    on the "press any key" screens (game over, hall of
//                       fame) a key that goes on; elsewhere nothing
//
// In the name entry the D-pad, the stick, South and West type instead
// (pad_typing.h); Start is Enter and Back is Esc there as well. North does
// nothing there.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal/input/pad_key.h"
#include "platform/internal/input/pad_typing.h"
#include "platform/screen_tag.h"

// The buttons of the standard pad layout, in the order the pad library
// numbers them.
enum class PadButton {
    south,
    east,
    west,
    north,
    back,
    guide,
    start,
    left_stick,
    right_stick,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    count,
};
enum class PadAxis { left_x, left_y, other };

// The buttons the player bound (the pad_fire, pad_pause and pad_back
// settings): in a game the fire and pause buttons fire and pause, and the
// back button is Esc everywhere. A button bound twice does the first of
// those. South and Start are Enter on the other screens whatever is bound.
struct PadBindings {
    PadButton fire = PadButton::south;
    PadButton pause = PadButton::start;
    PadButton back = PadButton::back;
};

// The key a button stands for on the given screen, or none.
std::optional<PadKey> pad_key_for_button(PadButton b, Screen s, const PadBindings& bound = {});
// A button by the pad library's name ("a", "back", "leftshoulder"), or none.
std::optional<PadButton> pad_button_named(const std::string& name);
const char* pad_button_name(PadButton b);
// What a button does to the name in the name entry, or none (it is a key
// there, or nothing).
std::optional<PadTypingAction> pad_typing_for_button(PadButton b);

// The stick's range is -32768..32767. Inside the dead zone it rests; a
// direction engages once the stick is pushed past kStickEngage and lets go
// only when it comes back inside the dead zone, so a stick held near one
// edge does not chatter.
constexpr int kStickDeadZone = 8000;
constexpr int kStickEngage = 16000;
// The direction (-1, 0, +1) of one stick axis after value, given the one it
// had before.
int stick_direction(int value, int before);

// One change of the key state: down also puts the key into the buffer.
struct PadKeyEvent {
    int scancode;
    bool down;
    int ascii;
    bool operator==(const PadKeyEvent& o) const
    {
        return scancode == o.scancode && down == o.down && ascii == o.ascii;
    }
};

// Turns the events of any number of pads into key events. A key stays down
// while any pad control holds it (D-pad left and the stick both hold Left);
// a control lets go of the key it pressed, even when the screen has changed
// since (the south button pressed in a game releases Space, not Enter). In
// the name entry a control that types presses and lets go of its keys at once.
class PadTranslator {
public:
    std::vector<PadKeyEvent> button(int pad, PadButton b, bool down, Screen s);
    std::vector<PadKeyEvent> axis(int pad, PadAxis a, int value, Screen s);
    // A pad pulled out: every key it held goes up.
    std::vector<PadKeyEvent> removed(int pad);
    // The name the pads type into (every pad types into the same one).
    PadTyping& typing() { return typing_; }
    void bind(const PadBindings& bound) { bound_ = bound; }

private:
    using Control = std::pair<int, int>;  // pad, control (button, or axis direction)
    void press(Control c, PadKey k, std::vector<PadKeyEvent>& out);
    void release(Control c, std::vector<PadKeyEvent>& out);
    void type(PadTypingAction a, std::vector<PadKeyEvent>& out);
    PadTyping typing_;
    PadBindings bound_;
    std::map<Control, int> holding_;            // control -> scancode it holds down
    std::map<std::pair<int, int>, int> stick_;  // pad, axis -> direction
};
