// The real backend's waits: each sleeps once to the absolute time its
// threshold falls due, and wakes early only for a key, a window event or a
// request to quit; while a pad is plugged in it also looks at the pads every
// kPadPollNs. X input is taken the moment the connection has something to
// read (x11_input.h): at each wait's start, before each sleep and when a
// sleep ends on it, so a key is in key[] before the frame that reads it.
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <algorithm>
#include <cstdint>

#include "platform/pads/pads_sdl.h"
#include "platform/allegro_x11/window.h"
#include "platform/allegro_x11/x11_input.h"
#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/replay/replay_session.h"
#include "platform/time/tick_count.h"
#include "rules/timing.h"

namespace {
int pending_threshold = 0;  // the threshold of the tick wait in progress
// A key wait (readkey) and a held timer have no deadline of their own: keys
// wake them. They still look again this often, in case an input source
// forgets to wake them (a pad plugged in during a pause).
constexpr int64_t kKeyWaitLookNs = 100 * 1000 * 1000;
}  // namespace

void backend_wait_begin(int ticks)
{
    pending_threshold = ticks;
    // A frame that ends late runs no sleep before the next begins: its
    // input is taken here all the same.
    if (x11_input_pending()) x11_take_input();
    pads_poll();
}

void backend_poll_input()
{
    replay_poll_controls();  // Space and Esc while a replay plays
    pads_poll();
}

void backend_present() { window_present(); }

void backend_sleep()
{
    window_toggle_fullscreen_on_request();
    window_screenshot_on_request();
    window_resize_on_request();
    window_present();  // text drawn straight onto screen before a key wait shows now
    // In a tick wait: once, to the moment the threshold falls due. Otherwise
    // (a key wait, a held timer) until a key, a window event or a quit.
    int64_t now = monotonic_ns();
    int64_t due = now + kKeyWaitLookNs;
    if (tick_count_read() < pending_threshold && !tick_clock_held())
        due = tick_clock_due_ns(tick_count_due(pending_threshold));
    if (pads_want_looks()) due = std::min(due, now + kPadPollNs);
    x11_sleep_until(due);
}
