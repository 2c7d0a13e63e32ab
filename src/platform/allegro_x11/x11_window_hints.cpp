#include "platform/allegro_x11/x11_window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/internal/display/window_icon.h"

namespace {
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

struct FullscreenRequest {
    bool on;
    bool sent;
};

void send_fullscreen(void* arg)
{
    auto* r = static_cast<FullscreenRequest*>(arg);
    XwinHead* x = x11_driver_state();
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
    XwinHead* x = x11_driver_state();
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
