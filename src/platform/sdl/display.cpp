#include "platform/sdl/display.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/time/quit_request.h"

namespace {
std::atomic<bool> lost{false};
Display* x_display = nullptr;
::Window x_window = 0;
int fd = -1;

constexpr unsigned kLostDisplayDeadlineSeconds = 4;
constexpr char kLateMessage[] =
    "zentrok: the X display was lost and the shutdown did not end in time\n";

extern "C" void on_deadline(int)
{
    ssize_t ignored = write(STDERR_FILENO, kLateMessage, sizeof kLateMessage - 1);
    (void)ignored;
    _exit(1);
}

// Marks the display lost once and asks to quit as a failure; should the
// shutdown not end in time, the program ends there.
void lose()
{
    if (lost.exchange(true)) return;
    struct sigaction sa {};
    sa.sa_handler = on_deadline;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    alarm(kLostDisplayDeadlineSeconds);
    request_quit_failing("the connection to the X display was lost");
}

int on_io_error(Display*)
{
    lose();
    return 0;  // then on_io_exit
}

// Where a guarded call (display_guarded) began, while one runs.
sigjmp_buf guard;
bool guarding = false;

// Not Xlib's exit(): the display lock Xlib holds for the handlers is given
// back, since no one will call X again, and a guarded call is left at once
// (SDL goes on with the replies of a dead connection, and crashes); outside
// one the failed call returns.
void on_io_exit(Display* display, void*)
{
    XUnlockDisplay(display);
    if (guarding) siglongjmp(guard, 1);
}

// An X error: the window destroyed by another client, whose requests then
// fail. The run ends as a failure, saying so; the first reason stays.
char error_reason[256];
std::atomic<bool> failed{false};
int on_error(Display* display, XErrorEvent* e)
{
    if (failed.exchange(true)) return 0;
    char text[128] = "";
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::snprintf(error_reason, sizeof error_reason, "of an X error: %s (request %d.%d)", text,
                  int(e->request_code), int(e->minor_code));
    request_quit_failing(error_reason);
    return 0;
}

// Another client destroyed the window: taken as the X error its next
// request would bring, which a game that waits without drawing would never
// make.
void lose_window()
{
    if (failed.exchange(true)) return;
    request_quit_failing("of an X error: the window was destroyed by another client");
}

// A lost connection before the window exists (SDL's own start) has no exit
// handler of ours yet: Xlib's exits with status 1, before any game began.

// Whether the Wayland compositor has an input seat: SDL 2.26 crashes in
// SDL_Init on one that has none.
void seat_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::string(interface) == "wl_seat") *static_cast<bool*>(data) = true;
}
void global_gone(void*, wl_registry*, uint32_t) {}

bool wayland_has_seat()
{
    wl_display* d = wl_display_connect(nullptr);
    if (!d) return false;
    bool seat = false;
    const wl_registry_listener listener = {seat_global, global_gone};
    wl_registry* registry = wl_display_get_registry(d);
    wl_registry_add_listener(registry, &listener, &seat);
    wl_display_roundtrip(d);
    wl_registry_destroy(registry);
    wl_display_disconnect(d);
    return seat;
}

bool init_video(const char* driver)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// On a Wayland desktop its own window, else (or where that fails) X11's;
// SDL_VIDEODRIVER, when given, is SDL's to follow.
bool start_video()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland && wayland_has_seat() && init_video("wayland")) return true;
    return init_video("x11");
}
}  // namespace

bool display_start(std::string& why)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGTERM and SIGINT stay ours
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    XSetIOErrorHandler(on_io_error);
    if (start_video()) {
        // On X11 the window surface goes to the server as it is; SDL's
        // texture behind it (OpenGL) would cost many times that. Wayland's
        // window surface is that texture, SDL's only way there.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::string(driver) == "x11")
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return true;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        why = "DISPLAY is not set";
    else if (display && *display)
        why = std::string("cannot open display ") + display;
    else
        why = SDL_GetError();
    return false;
}

void display_stop()
{
    if (!display_failed()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void display_take_system_event(const SDL_SysWMmsg* m)
{
    if (m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify &&
        m->msg.x11.event.xdestroywindow.window == x_window)
        lose_window();
}

bool display_guarded_call(void (*f)(void*), void* arg)
{
    if (lost.load()) return false;
    if (guarding) {  // inside another guarded call, which covers this one
        f(arg);
        return true;
    }
    struct Guarding {  // ends with f, also when f throws (a quit)
        Guarding() { guarding = true; }
        ~Guarding() { guarding = false; }
    };
    if (sigsetjmp(guard, 0) != 0) {
        guarding = false;
        return false;
    }
    Guarding g;
    f(arg);
    return true;
}

bool display_failed() { return lost.load() || failed.load(); }

void display_watch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return;
    if (info.subsystem == SDL_SYSWM_X11) {
        x_display = info.info.x11.display;
        XSetIOErrorExitHandler(x_display, on_io_exit, nullptr);
        XSetErrorHandler(on_error);
        x_window = info.info.x11.window;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // for its DestroyNotify
        fd = ConnectionNumber(x_display);
    } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
        fd = wl_display_get_fd(info.info.wl.display);
    }
}

int display_fd() { return lost.load() ? -1 : fd; }

bool display_events_queued() { return x_display && !lost.load() && XQLength(x_display) > 0; }

bool display_lost() { return lost.load(); }

bool display_has_window_manager()
{
    if (!x_display || lost.load()) return true;  // Wayland's compositor is its manager
    Atom check = XInternAtom(x_display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int r = XGetWindowProperty(x_display, DefaultRootWindow(x_display), check, 0, 1, False,
                                     XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = r == Success && data && count == 1;
    if (data) XFree(data);
    return found;
}

bool display_set_icons(SDL_Window* window, const WindowIcon* icons, int count)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // _NET_WM_ICON: width, height, then the pixels, for each size; each a
    // long on the client's side whatever its width.
    std::vector<unsigned long> data;
    for (int i = 0; i < count; ++i) {
        data.push_back(unsigned(icons[i].size));
        data.push_back(unsigned(icons[i].size));
        data.insert(data.end(), icons[i].argb, icons[i].argb + icons[i].size * icons[i].size);
    }
    Display* d = info.info.x11.display;
    XChangeProperty(d, info.info.x11.window, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(data.data()),
                    int(data.size()));
    return true;
}

void display_map_window(SDL_Window* window, const char* instance, const char* klass)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        SDL_ShowWindow(window);
        return;
    }
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    XClassHint hint;
    hint.res_name = const_cast<char*>(instance);
    hint.res_class = const_cast<char*>(klass);
    XSetClassHint(d, w, &hint);
    // SDL's own title needs the locale's files, which a process out of
    // descriptors cannot open: the title in plain bytes too.
    XStoreName(d, w, SDL_GetWindowTitle(window));
    XMapRaised(d, w);
    XFlush(d);
}
