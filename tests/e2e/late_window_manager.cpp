// A window manager that answers late, as a loaded desktop's does: it maps a
// window at once and gives it the focus, but tells it its place and size (as
// managers do once they manage a window) only half of `delay_ms` later, the
// size being the one the window had when it was mapped; and it carries out
// each request to move or resize a window `delay_ms` after it came. It
// prints "ready" once it manages the screen, then "asked WxH" as a resize
// comes and "gave WxH" as it carries it out, so that a test knows what the
// program asked for.
//
//   late_window_manager DELAY_MS   (on $DISPLAY, until killed)
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
// A resize to carry out, or (mask 0) a notice of the size in changes.
struct Request {
    Window window;
    unsigned mask;
    XWindowChanges changes;
};

long long now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // a window gone meanwhile

// The notice a manager sends to a window it manages: its place and size.
void tell_geometry(Display* d, Window w, int width, int height)
{
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = e.xconfigure.window = w;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    XSendEvent(d, w, False, StructureNotifyMask, &e);
}

void carry_out(Display* d, Request& r)
{
    if (r.mask == 0) return tell_geometry(d, r.window, r.changes.width, r.changes.height);
    XConfigureWindow(d, r.window, r.mask, &r.changes);
    tell_geometry(d, r.window, r.changes.width, r.changes.height);
    std::printf("gave %dx%d\n", r.changes.width, r.changes.height);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: late_window_manager DELAY_MS\n");
        return 2;
    }
    const long long delay = std::atoll(argv[1]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    XSetErrorHandler(ignore_errors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::multimap<long long, Request> waiting;  // by when they are due, in order
    for (;;) {
        while (!waiting.empty() && waiting.begin()->first <= now_ms()) {
            carry_out(d, waiting.begin()->second);
            waiting.erase(waiting.begin());
        }
        XFlush(d);
        std::fflush(stdout);
        if (!XPending(d)) {
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            const long long left = waiting.empty() ? -1 : waiting.begin()->first - now_ms();
            poll(&fd, 1, waiting.empty() ? -1 : int(left < 0 ? 0 : left));
            if (!XPending(d)) continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest) {
            const Window w = e.xmaprequest.window;
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d, w, &a)) continue;
            XMapWindow(d, w);
            XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
            Request notice{w, 0, {}};
            notice.changes.width = a.width;
            notice.changes.height = a.height;
            waiting.emplace(now_ms() + delay / 2, notice);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& c = e.xconfigurerequest;
            Request r{c.window, unsigned(c.value_mask) & ~unsigned(CWSibling | CWStackMode), {}};
            r.changes.x = c.x;
            r.changes.y = c.y;
            r.changes.width = c.width;
            r.changes.height = c.height;
            r.changes.border_width = c.border_width;
            if (r.mask == 0) continue;  // a restacking only
            std::printf("asked %dx%d\n", c.width, c.height);
            waiting.emplace(now_ms() + delay, r);
        }
    }
}
