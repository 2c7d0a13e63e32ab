#include "platform/quit_request.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

int main()
{
    // A request to quit (window closed, SIGINT, SIGTERM) unwinds whatever
    // screen is running and still ends through the normal shutdown.
    try {
        init_game();
        if (!load_failed) title_menu();
    } catch (const QuitRequest&) {
    }
    shutdown_game();
    return 0;
}
// Kept as the game library's interface has it: its hook for platforms that wrap main.
END_OF_MAIN()
