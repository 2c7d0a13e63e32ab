#include "platform/internal/input/pad_input.h"

#include <atomic>
#include <mutex>

#include "platform/allegro312.h"
#include "platform/internal/input/input_device.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/settings/registry.h"
#include "platform/time/game_pause.h"
#include "rules/keys.h"

namespace {
// The pads' events come in the main thread, the keyboard's keys (which the
// pad's typing follows) in the library's input thread.
std::mutex lock;
std::atomic<int> last_pressed{-1};  // a PadButton, or none
PadTranslator translator;

// The translator for the screen running now: in a name entry, the one its
// typing follows.
PadTranslator& now(std::lock_guard<std::mutex>&)
{
    if (current_screen() == Screen::name_entry) translator.typing().follow(screen_changes());
    return translator;
}

// Outside the lock: a press that enters the buffer comes back through the
// keyboard's callbacks.
void apply(const std::vector<PadKeyEvent>& events)
{
    for (const PadKeyEvent& e : events) {
        key[e.scancode] = e.down ? -1 : 0;
        if (!e.down) continue;
        input_device_used(InputDevice::pad);
        // What the keyboard tells the pause of these keys (keyboard_rules.h).
        pause_hear_key(e.scancode);
        PadKeysScope pad;
        simulate_ukeypress(e.ascii, e.scancode);
    }
}
}  // namespace

void pad_button(int pad, PadButton b, bool down)
{
    if (down) last_pressed = int(b);
    std::vector<PadKeyEvent> events;
    {
        std::lock_guard<std::mutex> held(lock);
        events = now(held).button(pad, b, down, current_screen());
    }
    apply(events);
}

void pad_axis(int pad, PadAxis a, int value)
{
    std::vector<PadKeyEvent> events;
    {
        std::lock_guard<std::mutex> held(lock);
        events = now(held).axis(pad, a, value, current_screen());
    }
    apply(events);
}

void pad_removed(int pad)
{
    std::vector<PadKeyEvent> events;
    {
        std::lock_guard<std::mutex> held(lock);
        events = translator.removed(pad);
    }
    apply(events);
}

void pad_keyboard_key_entered(int scancode)
{
    if (current_screen() != Screen::name_entry) return;
    std::lock_guard<std::mutex> held(lock);
    now(held).typing().key_entered(scancode);
}

void pad_input_reset()
{
    std::lock_guard<std::mutex> held(lock);
    translator = PadTranslator();
}

std::optional<PadButton> pad_take_pressed()
{
    const int b = last_pressed.exchange(-1);
    if (b < 0) return std::nullopt;
    return PadButton(b);
}

void pad_read_settings()
{
    auto bound = [](Setting s, PadButton fallback) {
        const auto b = pad_button_named(
            choices_of(setting_info(s).choices)[size_t(setting_choice(s))]);
        return b.value_or(fallback);
    };
    const PadBindings bindings{bound(Setting::pad_fire, PadButton::south),
                               bound(Setting::pad_pause, PadButton::start),
                               bound(Setting::pad_back, PadButton::back)};
    {
        std::lock_guard<std::mutex> held(lock);
        translator.bind(bindings);
    }
    for (Setting s : {Setting::pad_fire, Setting::pad_pause, Setting::pad_back})
        setting_watch(s, pad_read_settings);
}
