// Allegro 4.4's X11 internals. Built against Debian's 4.4.3 (liballeg.so.4.4,
// package liballegro4.4 2:4.4.3.1), which exports every symbol below but
// declares only some of them in an installed header
// (allegro/platform/aintunix.h). Each is looked up with dlsym, so a library
// that lacks one still runs, on the public path.
//
//  - _bg_man_pthreads: the library's background manager, a table of
//    functions (struct bg_manager, aintunix.h) that the X system driver
//    installs at start-up. Its thread polls with a 1 ms select and runs the
//    registered callbacks (the X input handler, the sound driver's update)
//    every 10 ms. We replace the table's functions with ours before the
//    library is installed: same callbacks, same 10 ms, one wake-up each.
//  - _xwin_input_handler: a function pointer the X driver calls, with its X
//    lock held, in place of its own input handler when it is set (xwin.c,
//    _xwin_handle_input).
//  - _xwin_private_handle_input: that own handler. It begins with an XSync
//    round trip, then reads and dispatches the queued events; we call it only
//    when an event waits.
//  - _xwin: the driver's state (struct _xwin_type in the library's xalleg.h,
//    not installed). We read only its first fields, which come before every
//    configuration-dependent one: Display* display, int lock_count,
//    int screen, Window window.
//  - _xwin_update_screen(x, y, w, h): converts the screen bitmap's rows to
//    the window's format when they differ and puts them (XShmPutImage) in
//    one request, under the X lock.
//  - _xwin_lock(bmp) / _xwin_unlock(bmp): take and give back that X lock (a
//    nesting mutex), the screen bitmap's acquire and release.
#include "platform/x11_internals.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/backend.h"
#include "platform/window_icon.h"

namespace {
template <typename T>
T* symbol(const char* name)
{
    return reinterpret_cast<T*>(dlsym(RTLD_DEFAULT, name));
}

struct XwinHead {
    Display* display;
    volatile int lock_count;
    int screen;
    Window window;
};

XwinHead* xwin() { return symbol<XwinHead>("_xwin"); }

// ---- the background thread ----------------------------------------------------
constexpr int64_t kBackgroundPeriodNs = 10 * 1000 * 1000;
constexpr int64_t kMaxOwedNs = 18 * 1000 * 1000;
constexpr int kMaxCallbacks = 16;

bg_func callbacks[kMaxCallbacks];
int callback_count = 0;  // highest used entry + 1
pthread_t thread;
std::atomic<bool> thread_alive{false};
pthread_mutex_t cli_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cli_cond = PTHREAD_COND_INITIALIZER;
int cli_count = 0;  // "interrupts disabled" depth: callbacks wait while > 0

int64_t now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The library's own accounting, with one sleep to the next period owed in
// place of its 1 ms polls: the callbacks run once for each 10 ms passed, and
// a late thread makes up at most 18 ms, so the sound driver (10 ms of sound
// a call) keeps time without a burst after a long stall.
void* background(void*)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    int64_t last = now_ns();
    int64_t owed = 0;  // time passed that no run of the callbacks has used
    while (thread_alive.load()) {
        int64_t due = last + (kBackgroundPeriodNs - owed);
        timespec at{time_t(due / 1000000000), long(due % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
        int64_t now = now_ns();
        owed = std::min(owed + (now - last), kMaxOwedNs);
        last = now;
        while (owed >= kBackgroundPeriodNs) {
            owed -= kBackgroundPeriodNs;
            pthread_mutex_lock(&cli_mutex);
            while (cli_count > 0) pthread_cond_wait(&cli_cond, &cli_mutex);
            for (int i = 0; i < callback_count; ++i)
                if (callbacks[i]) callbacks[i](1);
            pthread_mutex_unlock(&cli_mutex);
        }
    }
    return nullptr;
}

void bg_enable()
{
    pthread_mutex_lock(&cli_mutex);
    if (--cli_count == 0) pthread_cond_signal(&cli_cond);
    pthread_mutex_unlock(&cli_mutex);
}

void bg_disable()
{
    pthread_mutex_lock(&cli_mutex);
    ++cli_count;
    pthread_mutex_unlock(&cli_mutex);
}

int bg_disabled() { return cli_count; }

int bg_init()
{
    for (bg_func& f : callbacks) f = nullptr;
    callback_count = 0;
    cli_count = 0;
    thread_alive.store(true);
    if (pthread_create(&thread, nullptr, background, nullptr) != 0) {
        thread_alive.store(false);
        return -1;
    }
    return 0;
}

void bg_exit()
{
    if (!thread_alive.exchange(false)) return;
    pthread_join(thread, nullptr);
}

// The newest callback runs first: a MIDI driver that feeds the mixer
// (fluid_midi_driver.cpp) registers after the digital driver whose callback
// mixes, and renders what that very pass mixes.
int bg_register(bg_func f)
{
    bg_disable();
    int r = -1;
    if (callback_count < kMaxCallbacks) {
        for (int i = callback_count; i > 0; --i) callbacks[i] = callbacks[i - 1];
        callbacks[0] = f;
        ++callback_count;
        r = 0;
    }
    bg_enable();
    return r;
}

int remove_callback(bg_func f)
{
    int i = 0;
    while (i < callback_count && callbacks[i] != f) ++i;
    if (i == callback_count) return -1;
    callbacks[i] = nullptr;
    while (callback_count > 0 && !callbacks[callback_count - 1]) --callback_count;
    return 0;
}

int bg_unregister(bg_func f)
{
    // A callback that ends the program (the X close handler may) unregisters
    // from inside the thread, with the mutex already held.
    if (thread_alive.load() && pthread_equal(pthread_self(), thread)) return remove_callback(f);
    bg_disable();
    int r = remove_callback(f);
    bg_enable();
    return r;
}

// ---- the X input callback --------------------------------------------------------
void (*library_input)() = nullptr;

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
    XwinHead* x = xwin();
    if (!x || !x->display) return;
    // Sends what is buffered and reads what the socket holds, without a round trip.
    if (XEventsQueued(x->display, QueuedAfterFlush) == 0) return;
    take_hotkeys(x->display);
    library_input();
}

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The driver draws into a window of its own inside the one the window
// manager manages (the driver keeps that one's id further down its state).
// The managed window is the ancestor the manager marked with WM_STATE, or
// else the one just below the root.
Window managed_window(Display* d, Window w)
{
    Atom wm_state = atom(d, "WM_STATE");
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, wm_state, 0, 0, False, AnyPropertyType, &type, &format, &items,
                           &after, &data);
        if (data) XFree(data);
        if (type != None) return w;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return w;
        if (children) XFree(children);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
}
}  // namespace

void x11_take_over_background_thread()
{
    auto* manager = symbol<bg_manager>("_bg_man_pthreads");
    if (!manager) return;
    manager->init = bg_init;
    manager->exit = bg_exit;
    manager->register_func = bg_register;
    manager->unregister_func = bg_unregister;
    manager->enable_interrupts = bg_enable;
    manager->disable_interrupts = bg_disable;
    manager->interrupts_disabled = bg_disabled;
}

void x11_quiet_input_handler()
{
    auto** handler = symbol<void (*)()>("_xwin_input_handler");
    library_input = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "_xwin_private_handle_input"));
    if (!handler || !library_input || !xwin()) return;
    *handler = quiet_input;
}

bool x11_update_window(int y, int h)
{
    static auto* update = reinterpret_cast<void (*)(int, int, int, int)>(
        dlsym(RTLD_DEFAULT, "_xwin_update_screen"));
    if (!update || !screen) return false;
    update(0, y, SCREEN_W, h);
    return true;
}

int x11_take_fullscreen_presses() { return fullscreen_presses.exchange(0); }

namespace {
struct FullscreenRequest {
    bool on;
    bool sent;
};

void send_fullscreen(void* arg)
{
    auto* r = static_cast<FullscreenRequest*>(arg);
    XwinHead* x = xwin();
    if (!x || !x->display || !x->window) return;
    Display* d = x->display;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = managed_window(d, x->window);
    ev.xclient.message_type = atom(d, "_NET_WM_STATE");
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = r->on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    ev.xclient.data.l[1] = long(atom(d, "_NET_WM_STATE_FULLSCREEN"));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1;  // from a normal application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
    XFlush(d);
    r->sent = true;
}

void send_icon(void*)
{
    XwinHead* x = xwin();
    if (!x || !x->display || !x->window || kWindowIconCount == 0) return;
    // The property is a list of width, height, then the pixels, one long each.
    std::vector<unsigned long> data;
    for (int i = 0; i < kWindowIconCount; ++i) {
        const WindowIcon& icon = kWindowIcons[i];
        data.push_back(unsigned(icon.size));
        data.push_back(unsigned(icon.size));
        for (int p = 0; p < icon.size * icon.size; ++p) data.push_back(icon.argb[p]);
    }
    XChangeProperty(x->display, managed_window(x->display, x->window),
                    atom(x->display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
    XFlush(x->display);
}
}  // namespace

bool x11_request_fullscreen(bool on)
{
    FullscreenRequest r{on, false};
    x11_locked(send_fullscreen, &r);
    return r.sent;
}

void x11_set_icon() { x11_locked(send_icon, nullptr); }

void* x11_display()
{
    XwinHead* x = xwin();
    return x ? x->display : nullptr;
}

unsigned long x11_window()
{
    XwinHead* x = xwin();
    return x ? x->window : 0;
}

void x11_locked(void (*f)(void*), void* arg)
{
    static auto* lock = reinterpret_cast<void (*)(BITMAP*)>(dlsym(RTLD_DEFAULT, "_xwin_lock"));
    static auto* unlock = reinterpret_cast<void (*)(BITMAP*)>(dlsym(RTLD_DEFAULT, "_xwin_unlock"));
    if (lock && unlock) lock(nullptr);
    f(arg);
    if (lock && unlock) unlock(nullptr);
}
