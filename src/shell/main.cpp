#include "game/game.h"
#include "platform/quit_request.h"
#include "platform/replay_session.h"
#include "shell/replays.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

int main(int argc, char** argv)
{
    // Replay options first: a list or a bad replay file ends the run here.
    int status = replay_command_line(argc, argv);
    if (status >= 0) return status;
    // A request to quit (window closed, SIGINT, SIGTERM) unwinds whatever
    // screen is running and still ends through the normal shutdown.
    try {
        init_game();
        if (!load_failed) {
            if (replay_watching())
                play_game();
            else
                title_menu();
        }
    } catch (const QuitRequest&) {
    }
    replay_flush();  // a game whose end screens were cut short
    shutdown_game();
    replay_report();
    return 0;
}
// Kept as the game library's interface has it: its hook for platforms that wrap main.
END_OF_MAIN()
