#include "platform/allegro_x11/x11_errors.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/time/quit_request.h"

namespace {
std::atomic<bool> lost{false};
char reason[256];  // written once, by the first to set `lost`
void (*library_exit)() = nullptr;

constexpr char kLateMessage[] =
    "zentrok: the X display was lost and the shutdown did not end in time\n";

extern "C" void on_deadline(int)
{
    ssize_t ignored = write(STDERR_FILENO, kLateMessage, sizeof kLateMessage - 1);
    (void)ignored;
    _exit(1);
}

// Marks the display lost once, with the first reason, and asks to quit.
void lose(const char* why)
{
    bool expected = false;
    static std::atomic<bool> claimed{false};
    if (!claimed.compare_exchange_strong(expected, true)) return;
    std::snprintf(reason, sizeof reason, "%s", why);
    lost.store(true);
    struct sigaction sa {};
    sa.sa_handler = on_deadline;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    alarm(kLostDisplayDeadlineSeconds);
    request_quit_failing(reason);
}

int on_io_error(Display*)
{
    lose("the connection to the X display was lost");
    return 0;  // then on_io_exit
}

// Called after on_io_error, on the thread whose call failed, with the
// display lock that the X library took for the handlers still held: given
// back here, since no one will call X again, so that another thread waiting
// in an X call gets its failure too instead of waiting for ever.
void on_io_exit(Display* display, void*) { XUnlockDisplay(display); }

int on_error(Display* display, XErrorEvent* e)
{
    char text[128] = "";
    XGetErrorText(display, e->error_code, text, sizeof text);
    char why[sizeof reason];
    std::snprintf(why, sizeof why, "of an X error: %s (request %d.%d)", text, int(e->request_code),
                  int(e->minor_code));
    lose(why);
    return 0;
}

extern "C" void run_library_exit()
{
    if (library_exit && !lost.load()) library_exit();
}
}  // namespace

void x11_watch_errors()
{
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_io_error);
    if (XwinHead* x = x11_driver_state(); x && x->display)
        XSetIOErrorExitHandler(x->display, on_io_exit, nullptr);
}

bool x11_display_lost() { return lost.load(); }

int x11_register_library_exit(void (*handler)())
{
    library_exit = handler;
    return std::atexit(run_library_exit);
}
