// The console's screen in a window, for a failed start-up with no terminal.
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include "platform/allegro_x11/window.h"
#include "platform/backend.h"
#include "platform/files/data_folder.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/start_help.h"
#include "platform/internal/display/text_screen.h"
#include "platform/time/wait.h"

int backend_console_key()
{
    if (!window_open_plain(kTextScreenWidth, kTextScreenHeight)) return 0;
    // Below the log, where the data was looked for and what to do.
    write_start_help(data_folder());
    PALETTE palette;
    text_mode_palette(palette);
    z312_set_palette(palette);
    // Each pass of the key wait draws the screen again, for the blinking
    // lines; a key, a window event or the wait's own look ends a pass.
    while (!keypressed()) {
        draw_text_screen(screen, text_blink_on(monotonic_ns()));
        wait_pass();
    }
    return readkey();
}
