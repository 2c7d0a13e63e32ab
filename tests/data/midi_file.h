// Just enough of a Standard MIDI File reader for checking the game's songs:
// the notes and program changes of every track on one time line, in
// seconds, through the file's tempo changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data_test {

struct MidiNote {
    int channel;  // 1-16
    int pitch;
    double start, end;  // seconds
};
struct MidiProgram {
    int channel;
    int program;  // 0-127
};

struct MidiSong {
    int format = 0, tracks = 0, division = 0;
    std::vector<MidiNote> notes;
    std::vector<MidiProgram> programs;
    double length = 0;  // seconds to the last event of any track
};

// Throws std::runtime_error on a malformed file.
MidiSong parse_midi(const std::vector<unsigned char>& bytes);

}  // namespace data_test
