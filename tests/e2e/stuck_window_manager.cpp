// A window manager that takes every request and grants none, as one that
// has not finished starting or was stopped: it redirects the windows' map
// and configure requests to itself and drops them, so no window is ever
// mapped. It prints "ready" once it holds the screen.
//
//   stuck_window_manager   (on $DISPLAY, until killed)
#include <X11/Xlib.h>

#include <cstdio>

int main()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);  // and nothing done with it
    }
}
