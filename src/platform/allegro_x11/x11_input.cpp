#include "platform/allegro_x11/x11_input.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <atomic>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/allegro_x11/x11_errors.h"
#include "platform/backend.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"

namespace {
void (*library_input)() = nullptr;  // the library's own handler
void (*handle_input)() = nullptr;   // the driver's callback: its lock, then the handler
int connection_fd = -1;             // watched by the waits once the main thread reads

// ---- the fullscreen and screenshot keys ----------------------------------------------
std::atomic<int> fullscreen_presses{0};
std::atomic<int> screenshot_presses{0};
unsigned int held_keycode = 0;  // the hotkey whose press was taken, until its release
Time last_release_time = 0;
unsigned int last_release_keycode = 0;

bool is_hotkey(XKeyEvent& e)
{
    KeySym sym = XLookupKeysym(&e, 0);
    if (sym == XK_F11 || sym == XK_Print) return true;
    return (sym == XK_Return || sym == XK_KP_Enter) && (e.state & Mod1Mask);
}

ResizeWatch resizes;

// The managed window's new sizes. The drawing window inside it reports its
// own, which the library made, and is left alone.
Bool take_resize(Display*, XEvent* ev, XPointer)
{
    if (ev->type != ConfigureNotify) return False;
    XwinHead* x = x11_driver_state();
    return x && ev->xconfigure.window != x->window;
}

void take_resizes(Display* d)
{
    XEvent ev;
    bool any = false;
    while (XCheckIfEvent(d, &ev, take_resize, nullptr)) {
        resizes.seen({ev.xconfigure.width, ev.xconfigure.height}, monotonic_ns());
        any = true;
    }
    if (any) wake_waiting_loop();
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
            (XLookupKeysym(&e, 0) == XK_Print ? screenshot_presses : fullscreen_presses)
                .fetch_add(1);
            wake_waiting_loop();
        }
    }
}

// Focus events that are no change of the window's focus, which the library
// takes for one all the same (a focus loss pauses a game): those of a
// keyboard grab and its end (another client's global hotkey, a window
// manager busy with a window being mapped), a move between the window and
// its drawing window, and the pointer's passing through while the focus
// follows it.
Bool take_focus_noise(Display*, XEvent* ev, XPointer)
{
    if (ev->type != FocusIn && ev->type != FocusOut) return False;
    const XFocusChangeEvent& f = ev->xfocus;
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab) return True;
    if (f.detail == NotifyInferior) return True;
    return ev->type == FocusOut && f.detail == NotifyPointer;
}

void drop_focus_noise(Display* d)
{
    XEvent ev;
    while (XCheckIfEvent(d, &ev, take_focus_noise, nullptr)) {}
}

// The library's handler reads at most 50 events a call; what it leaves in
// the queue would not make the connection readable again, so it runs until
// the queue is empty (a bounded number of times, against a flood).
constexpr int kMaxHandlerRuns = 8;

void quiet_input()
{
    XwinHead* x = x11_driver_state();
    if (!x || !x->display || x11_display_lost()) return;
    // Sends what is buffered and reads what the socket holds, without a round trip.
    for (int run = 0; run < kMaxHandlerRuns; ++run) {
        if (XEventsQueued(x->display, QueuedAfterFlush) == 0) return;
        // The library's handler begins with a round trip, which reads what
        // came meanwhile and dispatches it at once: a hotkey pressed right
        // after another event (a keymap change before a synthetic press)
        // would reach the game. The round trip is made here first, so the
        // hotkeys are taken from all that has come.
        XSync(x->display, False);
        take_hotkeys(x->display);
        take_resizes(x->display);
        drop_focus_noise(x->display);
        library_input();
    }
}

void input_after_round_trip(void*)
{
    XwinHead* x = x11_driver_state();
    if (!x || !x->display || !library_input) return;
    XSync(x->display, False);
    quiet_input();
}
}  // namespace

bool x11_input_on_main_thread()
{
    return x11_symbol<void (*)()>("_xwin_input_handler") &&
           x11_symbol<void()>("_xwin_private_handle_input") &&
           x11_symbol<void()>("_xwin_handle_input") && x11_driver_state();
}

void x11_quiet_input_handler()
{
    if (!x11_input_on_main_thread()) return;
    auto** handler = x11_symbol<void (*)()>("_xwin_input_handler");
    library_input = x11_symbol<void()>("_xwin_private_handle_input");
    handle_input = x11_symbol<void()>("_xwin_handle_input");
    *handler = quiet_input;
    XwinHead* x = x11_driver_state();
    connection_fd = x->display ? ConnectionNumber(x->display) : -1;
}

int x11_input_fd() { return connection_fd; }

void x11_take_input()
{
    if (handle_input) handle_input();
}

bool x11_input_pending()
{
    XwinHead* x = x11_driver_state();
    if (!handle_input || !x || !x->display || x11_display_lost()) return false;
    if (XQLength(x->display) > 0) return true;  // read already, by a round trip
    pollfd fd{connection_fd, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

bool x11_sleep_until(int64_t due_ns)
{
    // Events a round trip read into the queue leave the connection quiet:
    // they are taken first. What the socket holds ends the sleep at once.
    // A lost display's socket stays readable (its end): it is not watched,
    // and X is not called, while the run ends.
    XwinHead* x = x11_driver_state();
    const bool watch = handle_input && x->display && !x11_display_lost();
    if (watch) {
        if (XQLength(x->display) > 0) x11_take_input();
        x11_locked([](void* d) { XFlush(static_cast<Display*>(d)); }, x->display);
    }
    const SleepEnd end = sleep_until_ns_or_readable(due_ns, watch ? connection_fd : -1);
    if (end == SleepEnd::readable) x11_take_input();
    return end != SleepEnd::deadline;
}

int x11_take_fullscreen_presses() { return fullscreen_presses.exchange(0); }

int x11_take_screenshot_presses() { return screenshot_presses.exchange(0); }

void x11_input_now() { x11_locked(input_after_round_trip, nullptr); }

ResizeWatch& x11_resizes() { return resizes; }
