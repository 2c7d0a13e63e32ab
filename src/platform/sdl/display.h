// SDL's video subsystem and the connection to the display server under it:
// its start (the driver chosen, SDL's own signal handlers and GL surface
// left out), the descriptor the waits sleep on, and a lost X server, which
// ends the run as a quit instead of letting Xlib exit from inside a call.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/internal/display/window_icon.h"

// Starts SDL's video; false with the reason when no display can be opened.
bool display_start(std::string& why);
void display_stop();

// Once the window exists: the connection behind it (SDL_GetWindowWMInfo).
// On X11 a lost connection from then on is taken as the end of the run.
void display_watch(SDL_Window* window);
// The connection's descriptor for the waits, -1 before display_watch.
int display_fd();
// Whether events wait in the client library's queue, read already, which
// the descriptor would not show.
bool display_events_queued();
// True once the X connection was lost: no SDL video call may be made.
bool display_lost();
// Runs f, unless the connection is lost; when it is lost during f, f is
// left at once (SDL would go on with a dead connection's replies and
// crash). False when f did not run to its end. Every SDL call that talks to
// the display goes through one.
bool display_guarded_call(void (*f)(void*), void* arg);
template <class F>
bool display_guarded(F f)
{
    return display_guarded_call([](void* p) { (*static_cast<F*>(p))(); }, &f);
}
// Lost, or an X error came (the window destroyed by another client): the
// window is left as it is at the end, since SDL's shutdown would give the
// errors of its requests to Xlib's handler, which exits.
bool display_failed();
// An event of the window system's own (SDL_SYSWMEVENT): the window
// destroyed by another client ends the run as an X error does.
void display_take_system_event(const SDL_SysWMmsg* m);

// False on an X server that no window manager runs on (no
// _NET_SUPPORTING_WM_CHECK): nothing would act on a fullscreen request.
bool display_has_window_manager();
// X11 only: every size of the icon on the window (SDL sets one); false
// elsewhere.
bool display_set_icons(SDL_Window* window, const WindowIcon* icons, int count);

// X11 only: the window's class (instance, class) set before it is mapped,
// and the map itself (SDL_ShowWindow would wait for ever for a window manager
// that never maps it). Elsewhere SDL_ShowWindow.
void display_map_window(SDL_Window* window, const char* instance, const char* klass);
