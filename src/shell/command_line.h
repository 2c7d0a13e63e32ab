// The command line: GNU-style long options, each turned into a setting for
// this run (settings_override) or into something to do instead of playing.
// The options are one table in command_line.cpp; a new option is a new row.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    enum class Action {
        play,          // start the game
        help,          // print help_text(), exit 0
        version,       // print version_text(), exit 0
        usage_error,   // print error and usage_hint() on stderr, exit 2
        list_replays,  // print the kept replays (list_replays()), exit 0
        verify,        // play `replay` again headless, say if it comes to what it recorded
        export_clip,   // play `replay` again headless into `clip_file`
    };
    Action action = Action::play;
    std::string error;                                          // for usage_error
    std::vector<std::pair<std::string, std::string>> settings;  // key, value, in order
    std::string data_folder;                                    // --data, absolute; empty: search
    std::string playback;  // --playback: a replay file, or "last"; empty: play and record
    // --verify and --export: the replay (a file, or "last"), the file to
    // write, and the clip's scale and times as given (checked by the export).
    std::string replay, clip_file, clip_scale, clip_from, clip_to;
};

// Reads argv[1..argc-1]. "--name value" and "--name=value" both give a value;
// "--" ends the options. The first unknown option, missing or bad value, or
// argument that is not an option is the error.
CommandLine parse_command_line(int argc, const char* const* argv);

// "Usage: zentrok [OPTION]..."
std::string usage_line();
// The usage line and how to get help, as printed after an error.
std::string usage_hint();
// "Zentrok 1.5"
std::string version_text();
// Usage, options, keys, and where the files are: the data folder search and
// the given paths of this user's files.
std::string help_text(const std::string& settings_path, const std::string& user_folder);
