#include "platform/internal/input/keyboard_rules.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

#include "platform/allegro312.h"
#include "platform/internal/input/input_device.h"
#include "platform/internal/input/key_names.h"
#include "platform/internal/input/pad_input.h"
#include "platform/screen_tag.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"
#include "platform/time/game_pause.h"
#include "rules/keys.h"

namespace {
// Indexed by the scancode the keyboard reports (numpad Enter apart from
// Enter, so that either can be let go while the other is held).
std::array<std::atomic<bool>, KEY_MAX> held{};
std::array<std::atomic<bool>, KEY_MAX> stale{};
std::array<std::atomic<unsigned>, KEY_MAX> pressed_at{};  // screen_changes() at the press
// Which game keys a bound key is holding down, one bit per binding.
std::array<std::atomic<unsigned>, KEY_MAX> driving{};

// Each binding's game key is its setting's default (the registry's row).
struct Binding {
    Setting setting;
    std::atomic<int> key;
    int game_key() const { return setting_info(setting).default_value; }
};
std::array<Binding, 3> bindings = {{
    {Setting::key_left, {kGameKeyLeft}},
    {Setting::key_right, {kGameKeyRight}},
    {Setting::key_fire, {kGameKeyFire}},
}};

thread_local bool from_pad = false;

bool valid(int scancode) { return scancode > 0 && scancode < KEY_MAX; }

int translated(int scancode) { return scancode == KEY_ENTER_PAD ? KEY_ENTER : scancode; }

template <size_t N>
bool one_of(int scancode, const std::array<int, N>& keys)
{
    return std::find(keys.begin(), keys.end(), scancode) != keys.end();
}

void set_key(int scancode, bool down) { key[scancode] = down ? -1 : 0; }
}  // namespace

void keyboard_rules_start()
{
    for (Binding& b : bindings) {
        b.key = b.game_key();
        auto v = setting_given(b.setting);
        if (!v) continue;
        auto k = key_from_name(*v);
        const std::string name = setting_name(b.setting);
        if (!k) {
            setting_report(name, name + " = \"" + *v + "\" is not a key name",
                           key_name(b.game_key()));
        } else if (one_of(*k, kReservedKeys)) {
            setting_report(name, name + " = \"" + *v + "\" already has a use in a game",
                           key_name(b.game_key()));
        } else {
            b.key = *k;
        }
    }
    // A binding the options screen changes takes effect at once.
    for (Binding& b : bindings) setting_watch(b.setting, keyboard_rules_start);
    pause_read_settings();
    pad_read_settings();
}

bool keyboard_down(int scancode)
{
    if (!valid(scancode)) return true;
    const bool fresh = !held[scancode].exchange(true);
    if (fresh) {
        if (!from_pad) input_device_used(InputDevice::keyboard);
        stale[scancode] = false;
        pressed_at[scancode] = screen_changes();
        pause_hear_key(scancode);
    }
    const int as = translated(scancode);
    if (stale[scancode]) {
        key[scancode] = 0;
        if (as != scancode && !held[as]) key[as] = 0;
        return false;
    }
    if (as != scancode) set_key(as, true);
    if (current_screen() == Screen::game) {
        for (size_t i = 0; i < bindings.size(); ++i) {
            if (bindings[i].key != as || as == bindings[i].game_key()) continue;
            set_key(bindings[i].game_key(), true);
            driving[scancode] |= 1u << i;
        }
    }
    return true;
}

void keyboard_up(int scancode)
{
    if (!valid(scancode)) return;
    // Allegro turns every other press of Pause into a release, and lets go
    // of every key when the window loses the focus.
    if (scancode == KEY_PAUSE && pause_window_focused()) pause_key_pressed();
    held[scancode] = false;
    stale[scancode] = false;
    const int as = translated(scancode);
    if (as != scancode && !held[as]) key[as] = 0;
    const unsigned drove = driving[scancode].exchange(0);
    for (size_t i = 0; i < bindings.size(); ++i) {
        const int game_key = bindings[i].game_key();
        if ((drove & (1u << i)) && !held[game_key]) key[game_key] = 0;
    }
}

int keyboard_buffered_scancode(int scancode)
{
    const int as = translated(scancode);
    if (!from_pad) pad_keyboard_key_entered(as);
    return as;
}

bool keyboard_buffer_accepts(int scancode)
{
    return from_pad || !valid(scancode) || !stale[scancode];
}

void keyboard_cleared()
{
    const bool menu = current_screen() == Screen::title_menu;
    const unsigned now = screen_changes();
    for (int k = 1; k < KEY_MAX; ++k) {
        if (!held[k]) continue;
        // The menu's own presses keep the auto-repeat its key rules rely on.
        if (menu && pressed_at[k] == now) continue;
        stale[k] = true;
    }
}

void keyboard_swallow(int scancode)
{
    if (!valid(scancode)) return;
    key[scancode] = 0;
    if (held[scancode]) stale[scancode] = true;
    if (scancode == KEY_ENTER && held[KEY_ENTER_PAD]) stale[KEY_ENTER_PAD] = true;
}

void keyboard_rules_reset()
{
    for (int k = 0; k < KEY_MAX; ++k) {
        held[k] = false;
        stale[k] = false;
        driving[k] = 0;
    }
}

PadKeysScope::PadKeysScope() { from_pad = true; }
PadKeysScope::~PadKeysScope() { from_pad = false; }
