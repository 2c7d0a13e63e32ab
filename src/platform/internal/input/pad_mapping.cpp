/*
 * Turns pad buttons and stick movements into key events, by the screen they happen on. A control
 * either types, in a name entry, or holds a key down until it is let go. The translator remembers
 * which key each control holds and which way each stick points, so that releases match their
 * presses. It does no locking itself: pad_input.cpp calls it under its own mutex and applies the
 * returned events afterwards.
 */
#include "platform/internal/input/pad_mapping.h"

#include <iterator>

#include "platform/allegro312.h"
#include "rules/keys.h"

namespace {
constexpr PadKey kEnter{KEY_ENTER, 13};
constexpr PadKey kFire{kGameKeyFire, ' '};
constexpr PadKey kEsc{KEY_ESC, 27};
constexpr PadKey kPause{kPauseKeys[0], 'p'};
constexpr PadKey kOptions{kOptionsKeys[1], 0};  // F10: no character a name entry could take

bool press_any_key_screen(Screen s) { return s == Screen::game_over || s == Screen::hall_of_fame; }

// Axis controls are numbered after the buttons: one per axis and direction.
int axis_control(PadAxis a, int direction)
{
    // With 15 buttons, the axis of value 0 gets controls 15 and 16, the next 17 and 18, so none
    // collides with a button.
    return int(PadButton::count) + 2 * int(a) + (direction > 0 ? 1 : 0);
}

// The D-pad button a stick direction stands for.
PadButton axis_button(PadAxis a, int direction)
{
    if (a == PadAxis::left_x) return direction < 0 ? PadButton::dpad_left : PadButton::dpad_right;
    return direction < 0 ? PadButton::dpad_up : PadButton::dpad_down;
}
}  // namespace

// The order decides between meanings: typing wins in a name entry, then the bound buttons, then
// the fixed ones. A north button bound to back therefore gives Esc, not the options key.
std::optional<PadKey> pad_key_for_button(PadButton b, Screen s, const PadBindings& bound)
{
    if (s == Screen::name_entry && pad_typing_for_button(b)) return std::nullopt;  // it types
    if (s == Screen::game && b == bound.fire) return kFire;
    if (s == Screen::game && b == bound.pause) return kPause;
    if (b == bound.back) return kEsc;
    switch (b) {
    case PadButton::dpad_up: return PadKey{KEY_UP, 0};
    case PadButton::dpad_down: return PadKey{KEY_DOWN, 0};
    case PadButton::dpad_left: return PadKey{KEY_LEFT, 0};
    case PadButton::dpad_right: return PadKey{KEY_RIGHT, 0};
    case PadButton::south:
    case PadButton::start:
        // In a game these two do nothing unless bound, since the bindings were tested above.
        if (s != Screen::game) return kEnter;
        break;
    case PadButton::north:
        if (s == Screen::title_menu || s == Screen::game) return kOptions;
        break;
    default: break;
    }
    // A key that means nothing on those screens but that they take as "go on".
    if (press_any_key_screen(s) && b != PadButton::count) return PadKey{KEY_SPACE, ' '};
    return std::nullopt;
}

namespace {
// Indexed by PadButton, so the order must follow the enum; the assertion below checks only the
// count.
constexpr const char* kButtonNames[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};
static_assert(std::size(kButtonNames) == size_t(PadButton::count));
}  // namespace

const char* pad_button_name(PadButton b)
{
    return b < PadButton::count ? kButtonNames[size_t(b)] : "";
}

std::optional<PadButton> pad_button_named(const std::string& name)
{
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (name == kButtonNames[i]) return PadButton(i);
    return std::nullopt;
}

std::optional<PadTypingAction> pad_typing_for_button(PadButton b)
{
    switch (b) {
    case PadButton::dpad_up: return PadTypingAction::next;
    case PadButton::dpad_down: return PadTypingAction::previous;
    case PadButton::dpad_right:
    case PadButton::south: return PadTypingAction::keep;
    case PadButton::dpad_left:
    case PadButton::west: return PadTypingAction::erase;
    default: return std::nullopt;
    }
}

int stick_direction(int value, int before)
{
    if (value <= -kStickEngage) return -1;
    if (value >= kStickEngage) return +1;
    if (value > -kStickDeadZone && value < kStickDeadZone) return 0;
    // Between the dead zone and the engage point the stick keeps what it had,
    // but never flips to the other side.
    if (before < 0 && value < 0) return -1;
    if (before > 0 && value > 0) return +1;
    return 0;
}

void PadTranslator::press(Control c, PadKey k, std::vector<PadKeyEvent>& out)
{
    // The scancode is kept because the screen or the bindings may change before the release, which
    // must lift the key that was pressed.
    holding_[c] = k.scancode;
    out.push_back({k.scancode, true, k.ascii});
}

void PadTranslator::release(Control c, std::vector<PadKeyEvent>& out)
{
    auto it = holding_.find(c);
    if (it == holding_.end()) return;
    int scancode = it->second;
    holding_.erase(it);
    // With D-pad left and stick left both held, letting go of one sends nothing; the key goes up
    // with the second.
    for (const auto& [other, held] : holding_)
        if (held == scancode) return;  // another control still holds the key
    out.push_back({scancode, false, 0});
}

void PadTranslator::type(PadTypingAction a, std::vector<PadKeyEvent>& out)
{
    for (const PadKey& k : typing_.act(a)) {
        // Down and up go out together and nothing enters holding_, so the button's later release
        // finds no entry and sends nothing.
        out.push_back({k.scancode, true, k.ascii});
        out.push_back({k.scancode, false, 0});
    }
}

std::vector<PadKeyEvent> PadTranslator::button(int pad, PadButton b, bool down, Screen s)
{
    std::vector<PadKeyEvent> out;
    Control c{pad, int(b)};
    if (!down) {
        release(c, out);
    } else if (!holding_.count(c)) {
        auto typed = s == Screen::name_entry ? pad_typing_for_button(b) : std::nullopt;
        if (typed)
            type(*typed, out);
        else if (auto k = pad_key_for_button(b, s, bound_))
            press(c, *k, out);
    }
    return out;
}

std::vector<PadKeyEvent> PadTranslator::axis(int pad, PadAxis a, int value, Screen s)
{
    std::vector<PadKeyEvent> out;
    if (a == PadAxis::other) return out;
    // A reference, so that the assignment at the end updates the stored direction.
    int& dir = stick_[{pad, int(a)}];
    int now = stick_direction(value, dir);
    if (now == dir) return out;
    // A stick can jump from one side to the other in a single event, so the old direction's key is
    // let go before the new one is pressed.
    if (dir != 0) release({pad, axis_control(a, dir)}, out);
    if (now != 0) {
        // The stick is its D-pad's twin: a direction engaged is that button pressed.
        const PadButton b = axis_button(a, now);
        // Both dereferences rely on D-pad buttons having a typing action in a name entry and a key
        // on every other screen.
        if (s == Screen::name_entry)
            type(*pad_typing_for_button(b), out);
        else
            press({pad, axis_control(a, now)}, *pad_key_for_button(b, s, bound_), out);
    }
    dir = now;
    return out;
}

std::vector<PadKeyEvent> PadTranslator::removed(int pad)
{
    std::vector<PadKeyEvent> out;
    // Collected first because release erases from holding_, which would break a loop running over
    // it. A key that another pad also holds stays down.
    std::vector<Control> mine;
    for (const auto& [c, held] : holding_)
        if (c.first == pad) mine.push_back(c);
    for (const Control& c : mine) release(c, out);
    // Dropping the directions lets a pad that later gets this number start with its sticks
    // centred.
    for (auto it = stick_.begin(); it != stick_.end();)
        it = it->first.first == pad ? stick_.erase(it) : std::next(it);
    return out;
}
