/*
 * Steps a palette fade by counting retraces, with time and waiting supplied by the caller's
 * FadeClock.
 */
#include "platform/internal/display/palette_fade.h"

void fade_between(const RGB* from, const RGB* to, int speed,
                  const std::function<void(const RGB*)>& show, const FadeClock& clock)
{
    PALETTE step;
    const int64_t start = clock.now();
    int64_t retrace = 0;
    for (int pos = 0; pos < 64; pos = int(retrace * speed / 2)) {
        fade_interpolate(from, to, step, pos, 0, PAL_SIZE - 1);
        show(step);
        ++retrace;
        // Each wait is measured from start, so time spent in show does not add up over the fade.
        clock.sleep_until(start + retrace * kRetraceNs);
    }
    show(to);
    clock.sleep_until(start + (retrace + 1) * kRetraceNs);
}
