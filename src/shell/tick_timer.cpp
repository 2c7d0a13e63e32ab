#include "shell/tick_timer.h"

#include "platform/allegro312.h"
#include "platform/time/wait.h"

TickCount tick_count;

void tick_handler() { tick_count = tick_count + 1; }
END_OF_FUNCTION(tick_handler)

int install_tick_timer()
{
    // Kept as the game library's interface has them: no memory is locked here.
    LOCK_VARIABLE(tick_count);
    LOCK_FUNCTION(tick_handler);
    return install_int_ex(tick_handler, kTickPitTicks);
}

// Each waiting loop only compares the counter; between tests it gives the
// processor away (wait_pass), which also notices a request to quit.
void wait_ticks(int n)
{
    wait_begin(n);
    while (tick_count < n) wait_pass();
}

void wait_ticks_and_reset(int n)
{
    wait_ticks(n);
    tick_count = 0;
}

void reset_and_wait_ticks(int n)
{
    tick_count = 0;
    wait_ticks(n);
}
