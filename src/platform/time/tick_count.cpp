#include "platform/time/tick_count.h"

#include <atomic>

#include "platform/backend.h"

namespace {
// The timer period that counts as 0. Written by the main loop's resets; read
// by anyone (an input thread may look at the count).
std::atomic<int64_t> origin{0};
}  // namespace

int tick_count_read()
{
    return int(backend_timer_ticks() - origin.load(std::memory_order_relaxed));
}

void tick_count_write(int value)
{
    origin.store(backend_timer_ticks() - value, std::memory_order_relaxed);
}

int64_t tick_count_due(int n) { return origin.load(std::memory_order_relaxed) + n; }
