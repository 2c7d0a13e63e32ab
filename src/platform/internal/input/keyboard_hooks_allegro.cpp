#define ALLEGRO312_KEEP_41_NAMES
#include "platform/internal/input/keyboard_hooks_allegro.h"

#include "platform/allegro312.h"
#include "platform/backend.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/time/game_pause.h"

namespace {
// The library's input thread calls this for every press (auto-repeats
// included) right after setting key[], and for every release.
void on_key_event(int scancode)
{
    if (scancode & 0x80)
        keyboard_up(scancode & 0x7F);
    else
        keyboard_down(scancode);
    wake_waiting_loop();  // a wait in progress looks at its keys now
}
END_OF_FUNCTION(on_key_event)

// Then, for a press that has a buffer entry: returning 0 with the scancode
// 0 drops it.
int on_buffered_key(int character, int* scancode)
{
    if (!keyboard_buffer_accepts(*scancode)) {
        *scancode = 0;
        return 0;
    }
    *scancode = keyboard_buffered_scancode(*scancode);
    return character;
}
END_OF_FUNCTION(on_buffered_key)

void on_focus_out() { pause_focus_lost(); }
void on_focus_in() { pause_focus_gained(); }
}  // namespace

void install_keyboard_rules()
{
    keyboard_rules_start();
    LOCK_FUNCTION(on_key_event);
    LOCK_FUNCTION(on_buffered_key);
    keyboard_lowlevel_callback = on_key_event;
    keyboard_ucallback = on_buffered_key;
}

void watch_window_focus()
{
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, on_focus_out);
    set_display_switch_callback(SWITCH_IN, on_focus_in);
}
