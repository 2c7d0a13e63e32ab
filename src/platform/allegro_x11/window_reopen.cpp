/*
 * Runs the reopening with the pause told of it, then polls X until the focus is back or the time
 * is up.
 */
#include "platform/allegro_x11/window_reopen.h"

#include <cstdint>

#include "platform/allegro_x11/x11_input.h"
#include "platform/allegro_x11/x11_window_hints.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/time/game_pause.h"

namespace {
constexpr int64_t kFocusBackNs = 1000 * 1000 * 1000;
constexpr int64_t kFocusLookNs = 5 * 1000 * 1000;
}  // namespace

void reopen_keeping_focus(const std::function<void()>& open)
{
    const bool had_focus = pause_window_focused();
    pause_window_reopening(true);
    open();
    const int64_t until = monotonic_ns() + kFocusBackNs;
    for (;;) {
        // Runs at least once, even without focus before, so the remap's events are handled while
        // the flag still stands. Looks are 5 ms apart, so about 200 at most in the second.
        x11_input_now();
        if (!had_focus || pause_window_focused() || monotonic_ns() >= until) break;
        x11_take_focus_back();
        sleep_until_ns(monotonic_ns() + kFocusLookNs);
    }
    pause_window_reopening(false);
}
