/*
 * Builds the advice for a start-up that found no data, with the folder searched fitted to one row,
 * and writes it to the text screen line by line.
 */
#include "platform/internal/display/start_help.h"

#include <unistd.h>

#include "platform/console.h"
#include "platform/internal/display/text_screen.h"

namespace {
constexpr unsigned char kSteadyLightGrey = 7;  // no blink bit, black behind
constexpr const char* kIndent = "  ";

// The folder as the player would type it, cut to fit a row.
std::string shown_folder(const std::string& folder)
{
    std::string path = folder;
    if (path.empty()) {
        char here[4096];
        // An empty folder is shown as the current directory's full path, or as "." when getcwd
        // fails.
        path = getcwd(here, sizeof here) ? here : ".";
    }
    path = printable(path);
    const size_t room = size_t(kTextColumns) - 2 - 1;
    // The end of a long path is kept, measured after printable: room is 77, so 100 characters
    // become "..." and the last 74, which with the indent fill 79 of 80 columns.
    if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
    return path;
}
}  // namespace

std::vector<std::string> start_help_lines(const std::string& folder)
{
    return {
        "The game looked for its data files (ZENTROK.DAT and the rest) in:",
        kIndent + shown_folder(folder),
        "Install the game's data there (reinstall its package), or start it with",
        std::string(kIndent) + "zentrok --data FOLDER",
        "naming the folder that holds them.",
    };
}

void write_start_help(const std::string& folder)
{
    text_screen_write("\r\n\r\n", kSteadyLightGrey);
    for (const std::string& line : start_help_lines(folder))
        text_screen_write((line + "\r\n").c_str(), kSteadyLightGrey);
}
