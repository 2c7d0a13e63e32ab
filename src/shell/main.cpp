#include <unistd.h>

#include <cstdio>

#include "game/game.h"
#include "platform/console.h"
#include "platform/files/standard_streams.h"
#include "platform/files/user_files.h"
#include "platform/replay/replay_session.h"
#include "platform/settings/settings.h"
#include "platform/time/quit_request.h"
#include "shell/command_line.h"
#include "shell/export_command.h"
#include "shell/replays.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

int main(int argc, char** argv)
{
    open_standard_streams();  // before anything takes a closed one's number
    ignore_broken_pipes();
    // Everything the command line asks that is not a game ends here, before
    // any window or console output.
    CommandLine options = parse_command_line(argc, argv);
    switch (options.action) {
    case CommandLine::Action::help:
        std::fputs(
            help_text(printable(settings_file_path()), printable(user_data_folder())).c_str(),
            stdout);
        return 0;
    case CommandLine::Action::version: std::puts(version_text().c_str()); return 0;
    case CommandLine::Action::usage_error:
        std::fprintf(stderr, "zentrok: %s\n%s", printable(options.error).c_str(),
                     usage_hint().c_str());
        return 2;
    case CommandLine::Action::list_replays: return list_replays();
    case CommandLine::Action::verify:
    case CommandLine::Action::export_clip: return run_export_program(options);
    case CommandLine::Action::play: break;
    }
    // A replay to watch is read first: a bad file ends the run here. Without
    // one, every game of the run is recorded.
    int status = start_replays(options.playback);
    if (status >= 0) return status;
    settings_load(settings_file_path());
    for (const auto& [key, value] : options.settings) settings_override(key, value);
    replay_adjust_settings();
    set_data_folder(locate_data_folder(options.data_folder, kDataFiles[0]));

    // A request to quit (window closed, SIGINT, SIGTERM, the display lost) unwinds whatever
    // screen is running and still ends through the normal shutdown; so does
    // the end of a playback.
    try {
        init_game();
        if (!load_failed) {
            if (replay_watching())
                play_game();
            else
                title_menu();
        }
    } catch (const QuitRequest&) {
    } catch (const PlaybackOver&) {}
    replay_flush();  // a game whose end screens were cut short
    shutdown_game();
    replay_report();
    // The closing screen cleared the terminal: say again what was wrong
    // with the settings, where the player can read it.
    if (isatty(STDERR_FILENO))
        for (const std::string& m : settings_messages()) std::fprintf(stderr, "%s\n", m.c_str());
    // A run that could not go on (the display lost) was saved all the same,
    // and ends as a failure.
    if (const char* why = quit_failure()) {
        std::fprintf(stderr, "zentrok: the game ended because %s\n", why);
        return 1;
    }
    return 0;
}
// Kept as the game library's interface has it: its hook for platforms that wrap main.
END_OF_MAIN()
