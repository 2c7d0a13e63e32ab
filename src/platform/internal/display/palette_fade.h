// The palette fades as the game library paces them: the fade's position
// moves by speed/2 of 64 steps each retrace of a 70 Hz display, one palette
// shown per retrace, and the target palette is shown on the retrace after
// the last step. At speed 4 that is 33 retraces: 0.471 s.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/allegro312.h"

constexpr int64_t kRetraceNs = 1000000000 / 70;

struct FadeClock {
    std::function<int64_t()> now;              // nanoseconds, any origin
    std::function<void(int64_t)> sleep_until;  // returns at or after the time
};

// Shows each step from `from` to `to` (fade_interpolate's palettes), ending on `to`.
void fade_between(const RGB* from, const RGB* to, int speed,
                  const std::function<void(const RGB*)>& show, const FadeClock& clock);
