#include "platform/time/bios_clock.h"

#include <sys/time.h>

#include <ctime>

namespace {
// The BIOS counted interrupts of the PIT's 1193182 Hz divided by 65536, and
// rolled the count over at midnight on reaching 0x1800B0.
constexpr uint64_t kTicksPerDay = 0x1800B0;
constexpr uint64_t kMicrosPerDay = 86400ull * 1000000;
}  // namespace

uint32_t bios_ticks_from_micros(uint64_t micros_since_midnight)
{
    return uint32_t(micros_since_midnight * kTicksPerDay / kMicrosPerDay);
}

uint32_t bios_tick_count()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    time_t now = tv.tv_sec;
    tm local{};
    localtime_r(&now, &local);
    uint64_t secs = uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 +
                    uint64_t(local.tm_sec);
    return bios_ticks_from_micros(secs * 1000000ull + uint64_t(tv.tv_usec));
}
