// The instruments a song plays: every melodic program that sounds a note
// (program 0 too, on a channel that plays before its first program change)
// and every drum note of the percussion channel (10). The build lists them
// for the library's synthesiser; the FluidSynth driver loads them before a
// song starts.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

struct SongInstruments {
    std::set<int> programs;  // General MIDI program 0-127
    std::set<int> drums;     // MIDI note 0-127 on channel 10
};

// One track's bytes: its delta times and events, as in a Standard MIDI
// File's track chunk (and in the game library's MIDI).
struct MidiTrackBytes {
    const unsigned char* data;
    size_t length;
};

// Throws std::runtime_error, its message starting with `name`, on a track
// that ends inside an event.
SongInstruments song_instruments(const std::vector<MidiTrackBytes>& tracks,
                                 const std::string& name);
