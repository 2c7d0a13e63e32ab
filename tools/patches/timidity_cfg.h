// Reads the patch list of a TiMidity configuration file as the freepats
// package ships it: "dir PATH", then "bank 0" (melodic programs, counted
// from 0) and "drumset 0" (percussion, by MIDI note), each entry
// "NUMBER FILE [options]". Options such as amp= or pan= are dropped, since
// the game's synthesiser cannot use them.
#pragma once

#include <map>
#include <string>

namespace tools {

struct PatchList {
    std::map<int, std::string> programs;  // GM program 0-127 -> absolute .pat path
    std::map<int, std::string> drums;     // MIDI note 0-127 -> absolute .pat path
};

// Throws std::runtime_error on an entry outside a bank or drumset, or a
// number outside 0-127. Entries whose file does not exist are left out.
PatchList read_timidity_cfg(const std::string& path);

}  // namespace tools
