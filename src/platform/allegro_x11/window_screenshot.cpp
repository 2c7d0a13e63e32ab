// Print Screen in the window: the game's picture as shown, saved by the
// backend-free screenshot code (internal/display/screenshot.h).
#include "platform/allegro312.h"
#include "platform/allegro_x11/window.h"
#include "platform/allegro_x11/window_palette.h"
#include "platform/allegro_x11/x11_input.h"
#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/screenshot.h"

void window_screenshot_on_request()
{
    if (x11_take_screenshot_presses() == 0 || !backend_has_window()) return;
    screenshot_take(screen, window_palette(), window_shown_scale(), monotonic_ns());
}
