#include "platform/allegro_x11/x11_input.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/backend.h"

namespace {
void (*library_input)() = nullptr;  // the library's own handler

// ---- the fullscreen keys ------------------------------------------------------------
std::atomic<int> fullscreen_presses{0};
unsigned int held_keycode = 0;  // the hotkey whose press was taken, until its release
Time last_release_time = 0;
unsigned int last_release_keycode = 0;

bool is_hotkey(XKeyEvent& e)
{
    KeySym sym = XLookupKeysym(&e, 0);
    if (sym == XK_F11) return true;
    return (sym == XK_Return || sym == XK_KP_Enter) && (e.state & Mod1Mask);
}

Bool take_hotkey(Display*, XEvent* ev, XPointer)
{
    if (ev->type != KeyPress && ev->type != KeyRelease) return False;
    XKeyEvent& e = ev->xkey;
    if (ev->type == KeyRelease) return e.keycode == held_keycode || is_hotkey(e);
    return is_hotkey(e);
}

void take_hotkeys(Display* d)
{
    XEvent ev;
    while (XCheckIfEvent(d, &ev, take_hotkey, nullptr)) {
        XKeyEvent& e = ev.xkey;
        if (ev.type == KeyRelease) {
            last_release_time = e.time;
            last_release_keycode = e.keycode;
            if (e.keycode == held_keycode) held_keycode = 0;
            continue;
        }
        // The key's auto-repeat comes as a release and a press of one time.
        bool repeat = e.keycode == last_release_keycode && e.time == last_release_time;
        held_keycode = e.keycode;
        if (!repeat) {
            fullscreen_presses.fetch_add(1);
            wake_waiting_loop();
        }
    }
}

void quiet_input()
{
    XwinHead* x = x11_driver_state();
    if (!x || !x->display) return;
    // Sends what is buffered and reads what the socket holds, without a round trip.
    if (XEventsQueued(x->display, QueuedAfterFlush) == 0) return;
    take_hotkeys(x->display);
    library_input();
}
}  // namespace

void x11_quiet_input_handler()
{
    auto** handler = x11_symbol<void (*)()>("_xwin_input_handler");
    library_input = x11_symbol<void()>("_xwin_private_handle_input");
    if (!handler || !library_input || !x11_driver_state()) return;
    *handler = quiet_input;
}

int x11_take_fullscreen_presses() { return fullscreen_presses.exchange(0); }
