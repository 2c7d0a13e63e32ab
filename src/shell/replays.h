// Replays as the program keeps them: every game recorded into the player's
// replays folder, the command-line options that watch or list them, and the
// folder's upkeep (the 20 most recent, and those of hall-of-fame entries).
#pragma once

#include <string>
#include <vector>

#include "platform/replay/replay_file.h"

// replays/ in the player's data folder: $XDG_DATA_HOME/zentrok/replays, by
// default ~/.local/share/zentrok/replays.
std::string replays_folder();

// The newest kept recording's path, or "" when there is none.
std::string newest_replay();
// --list-replays: prints the kept recordings, newest first; the exit status.
int list_replays();
// With a playback (a file, or "last"): reads it and makes the run's game a
// playback of it; returns 2 after naming what is wrong with it. Without:
// every game of the run is recorded. -1 when the run goes on.
int start_replays(const std::string& playback);
// After the settings are read: a game recorded without music is watched
// without it too (its song steps started nothing then).
void replay_adjust_settings();
// True when this run watches a replay instead of showing the menu.
bool replay_watching();
// After the closing screen: how a watched replay went, on standard error.
void replay_report();
// Why a replay of this run could not be written ("Replay not saved: ...",
// the last such failure), said below the closing screen as the score
// file's problem is; empty when every one was written.
const std::string& replay_save_problem();

// The identity written into each recording.
std::string replay_build_identity();
// A file name for a finished game: date, score, name, and an F1 mark; the
// copy-th of that name (from 2, when the first is taken) ends in "-copy".
std::string replay_file_name(const REPLAY& r, int copy = 1);
// Keeps the 20 newest files and those whose game stands in the hall of
// fame; deletes the rest. Returns the files deleted.
std::vector<std::string> replay_prune(const std::string& folder);
