#include "platform/allegro_x11/x11_window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/backend.h"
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

// A focus request that fails (the window unmapped again meanwhile) is
// dropped, not taken for a broken connection.
int ignore_error(Display*, XErrorEvent*) { return 0; }

void take_focus(void* arg)
{
    auto* taken = static_cast<bool*>(arg);
    XwinHead* x = x11_driver_state();
    if (!x || !x->display || !x->window) return;
    Display* d = x->display;
    const Window ours = managed_window(d, x->window);
    Window holder = None;
    int revert = 0;
    XGetInputFocus(d, &holder, &revert);
    if (holder == ours || holder == x->window) {
        *taken = true;
        return;
    }
    if (holder != None && holder != PointerRoot && holder != DefaultRootWindow(d)) return;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, ours, &a) || a.map_state != IsViewable) return;
    XSync(d, False);
    auto* previous = XSetErrorHandler(ignore_error);
    XSetInputFocus(d, ours, RevertToParent, CurrentTime);
    XSync(d, False);
    XSetErrorHandler(previous);
    *taken = true;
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
struct ClassNames {
    const char* name;
    const char* class_name;
};

void send_class(void* arg)
{
    auto* names = static_cast<ClassNames*>(arg);
    XwinHead* x = x11_driver_state();
    if (!x || !x->display || !x->window) return;
    XClassHint hint;
    hint.res_name = const_cast<char*>(names->name);
    hint.res_class = const_cast<char*>(names->class_name);
    XSetClassHint(x->display, managed_window(x->display, x->window), &hint);
    XFlush(x->display);
}

struct MinimumSize {
    int w, h;
};

void send_resizable(void* arg)
{
    auto* min = static_cast<MinimumSize*>(arg);
    XwinHead* x = x11_driver_state();
    if (!x || !x->display || !x->window) return;
    // The library fixes the size hints to the size it opened: keep its
    // hints, let the size go down to the least and up to any.
    Window w = managed_window(x->display, x->window);
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    long given = 0;
    XGetWMNormalHints(x->display, w, hints, &given);
    hints->flags = (hints->flags & ~PMaxSize) | PMinSize;
    hints->min_width = min->w;
    hints->min_height = min->h;
    XSetWMNormalHints(x->display, w, hints);
    XFree(hints);
    XFlush(x->display);
}

void send_size(void* arg)
{
    auto* size = static_cast<MinimumSize*>(arg);
    XwinHead* x = x11_driver_state();
    if (!x || !x->display || !x->window) return;
    XResizeWindow(x->display, managed_window(x->display, x->window), unsigned(size->w),
                  unsigned(size->h));
    XFlush(x->display);
}
// A list of 32-bit numbers of a window's property, or none.
std::vector<long> cardinals(Display* d, Window w, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(d, w, atom(d, name), 0, 1024, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    if (data) XFree(data);
    return out;
}

// The frame last seen round the window: in the fullscreen state it has
// none, and leaving it needs the one it will get back.
DesktopArea frame_seen;

void read_desktop_area(void* arg)
{
    auto* area = static_cast<DesktopArea*>(arg);
    XwinHead* x = x11_driver_state();
    if (!x || !x->display) return;
    Display* d = x->display;
    const Window root = DefaultRootWindow(d);
    // x, y, width, height for each desktop.
    const std::vector<long> work = cardinals(d, root, "_NET_WORKAREA");
    const std::vector<long> current = cardinals(d, root, "_NET_CURRENT_DESKTOP");
    const size_t at = current.empty() ? 0 : size_t(current[0]) * 4;
    if (work.size() >= at + 4 && work[at + 2] > 0 && work[at + 3] > 0) {
        area->work_w = int(work[at + 2]);
        area->work_h = int(work[at + 3]);
    }
    if (!x->window) return;
    // left, right, top, bottom
    const std::vector<long> f = cardinals(d, managed_window(d, x->window), "_NET_FRAME_EXTENTS");
    if (f.size() == 4 && f[0] + f[1] + f[2] + f[3] > 0) {
        frame_seen.frame_w = int(f[0] + f[1]);
        frame_seen.frame_h = int(f[2] + f[3]);
        frame_seen.frame_known = true;
    }
}
}  // namespace

DesktopArea backend_desktop_area()
{
    DesktopArea area;
    x11_locked(read_desktop_area, &area);
    if (area.work_w <= 0 && get_desktop_resolution(&area.work_w, &area.work_h) != 0)
        area.work_w = area.work_h = 0;
    area.frame_w = frame_seen.frame_w;
    area.frame_h = frame_seen.frame_h;
    area.frame_known = frame_seen.frame_known;
    return area;
}

void x11_set_class(const char* name, const char* class_name)
{
    // The library keeps the names for when it sets its window defaults
    // again (xwin_set_window_name, declared in its xalleg.h), but sets them
    // on its drawing window only: the managed window, which desktops read,
    // gets them here.
    if (auto* keep = x11_symbol<void(const char*, const char*)>("xwin_set_window_name"))
        keep(name, class_name);
    ClassNames names{name, class_name};
    x11_locked(send_class, &names);
}

void x11_allow_resize(int min_w, int min_h)
{
    MinimumSize min{min_w, min_h};
    x11_locked(send_resizable, &min);
}

void x11_request_size(int w, int h)
{
    MinimumSize size{w, h};
    x11_locked(send_size, &size);
}

bool x11_request_fullscreen(bool on)
{
    FullscreenRequest r{on, false};
    x11_locked(send_fullscreen, &r);
    return r.sent;
}

bool x11_take_focus_back()
{
    bool taken = false;
    x11_locked(take_focus, &taken);
    return taken;
}

void x11_set_icon() { x11_locked(send_icon, nullptr); }
