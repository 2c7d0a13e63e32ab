// Replays as the program keeps them: every game recorded into the player's
// replays folder, the command-line options that watch or list them, and the
// folder's upkeep (the 20 most recent, and those of hall-of-fame entries).
#pragma once

#include <string>
#include <vector>

#include "platform/replay_file.h"

// $XDG_DATA_HOME/zentrok/replays, or ~/.local/share/zentrok/replays.
std::string replays_folder();

// Reads this program's replay options: --playback FILE, --playback last,
// --list-replays. Returns the exit status when the program has nothing more
// to do (a list printed, a bad file named), or -1 to go on; without a
// playback option every game of the run is recorded.
int replay_command_line(int argc, char** argv);
// True when this run watches a replay instead of showing the menu.
bool replay_watching();
// After the closing screen: how a watched replay went, on standard error.
void replay_report();

// The identity written into each recording.
std::string replay_build_identity();
// A file name for a finished game: date, score, name, and an F1 mark.
std::string replay_file_name(const REPLAY& r);
// Keeps the 20 newest files and those whose game stands in the hall of
// fame; deletes the rest. Returns the files deleted.
std::vector<std::string> replay_prune(const std::string& folder);
