// The instruments a Standard MIDI File plays (platform/song_instruments.h).
#pragma once

#include <string>

#include "platform/internal/sound/song_instruments.h"

namespace tools {

using SongPatches = SongInstruments;

// Throws std::runtime_error on a file that is not a Standard MIDI File.
SongPatches read_song_patches(const std::string& path);

}  // namespace tools
