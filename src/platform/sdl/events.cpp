#include "platform/sdl/events.h"

#include <SDL.h>

#include "platform/internal/clock/deadline_sleep.h"
#include "platform/sdl/display.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/window.h"
#include "platform/time/quit_request.h"

namespace {
void take(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: keys_take(e); return;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    // The last window closed, or the Wayland compositor gone.
    case SDL_QUIT: request_quit(); break;
    case SDL_SYSWMEVENT: display_take_system_event(e.syswm.msg); break;
    default: break;
    }
    keys_take(e);  // any other event ends a press's wait for its text
}

// The events of [first, last], one at a time, in order.
void take_range(Uint32 first, Uint32 last)
{
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, first, last) > 0) take(e);
}
}  // namespace

void events_take()
{
    display_guarded([] {
        SDL_PumpEvents();
        // Everything but the pads', which come between these two ranges.
        take_range(SDL_FIRSTEVENT, SDL_CONTROLLERAXISMOTION - 1);
        take_range(SDL_CONTROLLERDEVICEREMAPPED + 1, SDL_LASTEVENT);
        keys_end_of_events();
    });
}

bool events_sleep_until(int64_t due_ns)
{
    events_take();
    // Events the client library read already leave the connection quiet.
    if (display_events_queued()) return true;
    const SleepEnd end = sleep_until_ns_or_readable(due_ns, display_fd());
    events_take();
    return end != SleepEnd::deadline;
}
