#include "export/frame_clock.h"

#include <cmath>

namespace {
long long rounded_cs(long frames) { return std::llround(double(frames) * kFrameSeconds * 100.0); }
}  // namespace

int gif_delay_cs(long i) { return int(rounded_cs(i + 1) - rounded_cs(i)); }

long frame_at_seconds(double seconds)
{
    if (seconds <= 0) return 0;
    // A small margin, so that 26.82 ms asked as a decimal lands on frame 1.
    return long(std::ceil(seconds / kFrameSeconds - 1e-9));
}
