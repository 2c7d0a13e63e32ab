// The instruments a Standard MIDI File plays: every melodic program that
// sounds a note (program 0 too, on a channel that plays before its first
// program change) and every drum note of the percussion channel (10).
#pragma once

#include <set>
#include <string>

namespace tools {

struct SongPatches {
    std::set<int> programs;  // GM program 0-127
    std::set<int> drums;     // MIDI note 0-127 on channel 10
};

// Throws std::runtime_error on a file that is not a Standard MIDI File.
SongPatches read_song_patches(const std::string& path);

}  // namespace tools
