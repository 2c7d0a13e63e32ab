/*
 * Gives the window its icon, then maps it and holds the caller until SDL flags it as shown or the
 * display is lost. The wait sleeps in short steps through the event code, and warns once on stderr
 * and the console.
 */
#include "platform/sdl/window_show.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/console.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/window_icon.h"
#include "platform/internal/display/window_title.h"
#include "platform/sdl/display.h"
#include "platform/sdl/events.h"
#include "platform/time/quit_request.h"

namespace {
// How long the window manager may take to show the window before the
// player is told why nothing shows.
constexpr int64_t kShowWarnNs = 5'000'000'000;
constexpr int64_t kShowLookNs = 100'000'000;
}  // namespace

void window_set_icon(SDL_Window* window)
{
    if (kWindowIconCount == 0 || display_set_icons(window, kWindowIcons, kWindowIconCount)) return;
    // The zero count has returned above, so this index is valid.
    const WindowIcon& icon = kWindowIcons[kWindowIconCount - 1];  // the largest
    // The surface borrows the icon's pixels, four bytes each: a 32-pixel icon has a pitch of 128.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.argb), icon.size,
                                                        icon.size, 32, icon.size * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

void window_show(SDL_Window* window)
{
    display_watch(window);
    display_guarded([window] { display_map_window(window, kWindowInstance, kWindowClass); });
    const int64_t start = monotonic_ns();
    bool told = false;
    while (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && !display_lost()) {
        const int64_t now = monotonic_ns();
        if (!told && now - start >= kShowWarnNs) {
            told = true;
            const char* m = "waiting for the window manager to show the window";
            std::fprintf(stderr, "zentrok: %s\n", m);
            cprintf(m);
            cprintf("\r\n");
        }
        throw_if_quit_requested();
        const int64_t look = now + kShowLookNs;
        // Before the warning, a sleep is cut short at its due time: from 4.95 s it ends at 5 s,
        // not 5.05. Afterwards that time is past and would leave the loop spinning, so only the
        // next look counts.
        events_sleep_until(told ? look : std::min(start + kShowWarnNs, look));
    }
}
