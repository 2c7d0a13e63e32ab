// The game as main runs it, with settings given as key=value arguments
// (settings_override), for the benchmarks and the screenshots of options
// that the command line does not reach yet: run_with_settings aspect=yes scale=3
#include <cstring>
#include <string>

#include "platform/quit_request.h"
#include "platform/settings.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (const char* eq = std::strchr(argv[i], '='))
            settings_override(std::string(argv[i], size_t(eq - argv[i])), eq + 1);
    try {
        init_game();
        if (!load_failed) title_menu();
    } catch (const QuitRequest&) {}
    shutdown_game();
    return 0;
}
END_OF_MAIN()
