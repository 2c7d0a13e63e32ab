// The folder the game's data files are read from. Data names given relative
// ("ZENTROK.DAT", "Zentrok.dat#Base1", "default.cfg") are looked up there
// (see dos_names.h), so the game runs whatever folder it is started from.
#pragma once

#include <string>
#include <vector>

// The folder relative data names are taken in; empty (the default, and what
// the tests use) means the current folder.
void set_data_folder(const std::string& dir);
const std::string& data_folder();

// True when dir holds a file called name, matched without regard to case.
bool folder_holds(const std::string& dir, const char* name);

// Where to look when no folder was named, in order: share/zentrok beside the
// executable's folder (an installed, relocated or DESTDIR copy), the install
// prefix's share/zentrok, the data folder of the build tree, the current
// folder. Empty entries (a folder not known) are left out.
std::vector<std::string> data_folder_candidates(const std::string& exe_dir,
                                                const std::string& installed,
                                                const std::string& build_tree,
                                                const std::string& current);

// The data folder of this run: named (by --data, else the ZENTROK_DATA
// variable) when not empty, used as given; otherwise the first candidate
// that holds marker, or the last candidate when none does (the start-up
// test then reports the missing file there).
std::string choose_data_folder(const std::string& named, const std::vector<std::string>& candidates,
                               const char* marker);

// The folders this build searches when none is named, in words for the
// help, in their order: the build tree's only where it is compiled in.
std::string data_folder_search_places();

// choose_data_folder for this process: --data's folder (may be empty), the
// environment, the executable's location and the folders compiled in.
std::string locate_data_folder(const std::string& option, const char* marker);
