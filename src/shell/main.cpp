#include <unistd.h>

#include <cstdio>

#include "platform/quit_request.h"
#include "platform/settings.h"
#include "platform/user_files.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

int main(int argc, char** argv)
{
    // Everything the command line asks that is not a game ends here, before
    // any window or console output.
    CommandLine options = parse_command_line(argc, argv);
    switch (options.action) {
    case CommandLine::Action::help:
        std::fputs(help_text(settings_file_path(), user_data_folder()).c_str(), stdout);
        return 0;
    case CommandLine::Action::version: std::puts(version_text().c_str()); return 0;
    case CommandLine::Action::usage_error:
        std::fprintf(stderr, "zentrok: %s\n%s", options.error.c_str(), usage_hint().c_str());
        return 2;
    case CommandLine::Action::play: break;
    }
    settings_load(settings_file_path());
    for (const auto& [key, value] : options.settings) settings_override(key, value);
    set_data_folder(locate_data_folder(options.data_folder, kDataFiles[0]));

    // A request to quit (window closed, SIGINT, SIGTERM) unwinds whatever
    // screen is running and still ends through the normal shutdown.
    try {
        init_game();
        if (!load_failed) title_menu();
    } catch (const QuitRequest&) {}
    shutdown_game();
    // The closing screen cleared the terminal: say again what was wrong
    // with the settings, where the player can read it.
    if (isatty(STDERR_FILENO))
        for (const std::string& m : settings_messages()) std::fprintf(stderr, "%s\n", m.c_str());
    return 0;
}
// Kept as the game library's interface has it: its hook for platforms that wrap main.
END_OF_MAIN()
