#include "platform/internal/input/pad_input.h"

#include "platform/allegro312.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/time/game_pause.h"
#include "rules/keys.h"

namespace {
PadTranslator translator;

void apply(const std::vector<PadKeyEvent>& events)
{
    for (const PadKeyEvent& e : events) {
        key[e.scancode] = e.down ? -1 : 0;
        if (!e.down) continue;
        if (e.scancode == kGameKeyEnd) pause_esc_pressed();
        PadKeysScope pad;
        simulate_ukeypress(e.ascii, e.scancode);
    }
}
}  // namespace

void pad_button(int pad, PadButton b, bool down)
{
    apply(translator.button(pad, b, down, current_screen()));
}

void pad_axis(int pad, PadAxis a, int value)
{
    apply(translator.axis(pad, a, value, current_screen()));
}

void pad_removed(int pad) { apply(translator.removed(pad)); }

void pad_input_reset() { translator = PadTranslator(); }
