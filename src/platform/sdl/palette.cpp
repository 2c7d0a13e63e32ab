#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/palette_fade.h"
#include "platform/sdl/display.h"
#include "platform/sdl/events.h"
#include "platform/sdl/window.h"

// The palette and its fades, at the game's 70 Hz steps (palette_fade.h):
// the backend's set_palette, fade_in and fade_out. The library keeps its own
// copy too (get_palette), which it never draws with; the window keeps the
// one shown.
namespace {

void show_palette(const RGB* p)
{
    window_show_palette(p);
    window_present();
}

void sleep_until_due(int64_t due)
{
    while (monotonic_ns() < due) events_sleep_until(due);
}

void fade_to(const RGB* from, const RGB* to, int speed)
{
    if (display_lost()) {
        window_keep_palette(to);
        return;
    }
    window_present();
    FadeClock clock{monotonic_ns, sleep_until_due};
    fade_between(from, to, speed, show_palette, clock);
    window_keep_palette(to);
    set_palette_range(to, 0, PAL_SIZE - 1, FALSE);
}
}  // namespace

void z312_set_palette(const RGB* p)
{
    window_keep_palette(p);
    // The library keeps its own copy (get_palette), which it never draws with.
    set_palette_range(p, 0, PAL_SIZE - 1, FALSE);
    window_show_palette(p);
}

void z312_fade_in(const RGB* p, int speed)
{
    if (!backend_has_window()) return z312_set_palette(p);
    fade_to(black_palette, p, speed);
}

void z312_fade_out(int speed)
{
    if (!backend_has_window()) return z312_set_palette(black_palette);
    PALETTE from;
    std::memcpy(from, window_palette(), sizeof(PALETTE));
    fade_to(from, black_palette, speed);
}

void backend_shown_palette(RGB* out) { std::memcpy(out, window_palette(), sizeof(PALETTE)); }
