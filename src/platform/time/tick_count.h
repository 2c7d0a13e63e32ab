// tick_count as the screens read and reset it: the frame timer's periods
// since the last reset. The timer is a clock (backend_timer_ticks), not a
// routine that adds one: a read gives exactly the count the periodic
// increment would have reached by now, and a reset moves the count's origin
// to the present period. Nothing else writes the origin, so no tick can
// swallow a reset, and a reset keeps the timer's phase (the next tick comes
// when the timer's next period ends, as after a reset under the interrupt).
#pragma once

#include <cstdint>

// The count now, and setting it (0 is the reset; tick_handler's +1 also works).
int tick_count_read();
void tick_count_write(int value);
// The timer period (in backend_timer_ticks' units) at which the count reaches n.
int64_t tick_count_due(int n);

// What the global tick_count is: every read is a read of the clock.
struct TickCount {
    TickCount() = default;
    TickCount(const TickCount&) = delete;
    operator int() const { return tick_count_read(); }
    TickCount& operator=(int value)
    {
        tick_count_write(value);
        return *this;
    }
    TickCount& operator=(const TickCount&) = delete;
};
