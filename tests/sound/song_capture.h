// One song captured to a file through the real sound drivers: the game's own
// sound set-up (install_sound, load_midi_patches, set_volume(255, 175)) with
// music_synth set to one synthesiser, then the song played once, from its
// start to where the library's player ends it.
//
// The library's configuration in the folder's home sends the sound to
// capture.raw through ALSA's file device, as a player's ~/.allegrorc would
// send it to a sound card.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace song_capture {

// A folder with the data files and a home whose library configuration
// captures the sound. patch_set is the library synthesiser's default.cfg.
std::filesystem::path make_folder(const std::filesystem::path& root, const std::string& name,
                                  const std::filesystem::path& patch_set);

// In a child process: captures `song` (a datafile object) through `synth`
// (a music_synth value) in the folder, then writes the report and exits:
// 0 when the song played to its end.
[[noreturn]] void play(const std::filesystem::path& folder, const std::string& song,
                       const std::string& synth);

// How far the capture had got (seconds of sound written) a time after the
// song was started (seconds).
struct ClockMark {
    double song, capture;
};

// A note the library's player started: when it sent it (seconds after the
// song was started), on which channel (0-15), which note.
struct SentNote {
    double at = 0;
    int channel = 0, pitch = 0;
};

// What the child reported.
struct Report {
    bool finished = false;
    std::vector<std::string> problems;  // the FluidSynth driver's
    std::vector<ClockMark> clock;       // in time order
    std::vector<SentNote> notes;        // in the order the player sent them
    // Where in the capture (seconds) the sound of time t of the song was
    // being written.
    double written(double t) const;
};
Report read_report(const std::filesystem::path& folder);

std::filesystem::path capture_file(const std::filesystem::path& folder);

}  // namespace song_capture
