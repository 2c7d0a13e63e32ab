// The folder of one song captured through the real sound drivers by the
// program song_capture (song_capture_main.cpp), and what it reports.
//
// The sound goes to capture.raw through SDL's disk driver, chosen in the
// child's environment as a player's SDL_AUDIODRIVER would choose a sound
// card; the library's configuration in the folder's home gives the rate.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace song_capture {

// A folder with the data files and a home whose library configuration
// captures the sound. patch_set is the library synthesiser's default.cfg.
std::filesystem::path make_folder(const std::filesystem::path& root, const std::string& name,
                                  const std::filesystem::path& patch_set);

// How far the capture had got (seconds of sound written) a time after the
// song was started (seconds).
struct ClockMark {
    double song, capture;
};

// A note the library's player started: when it sent it (seconds after the
// song was started), on which channel (0-15), which note, and where in the
// capture (seconds) the mix it was sent for starts: the songs run on the
// sound's clock, so that is exactly where its sound can start (with the
// silence SDL wrote before the first mix, read_report).
struct SentNote {
    double at = 0;
    int channel = 0, pitch = 0;
    double sounds_from = 0;
};

// What the child reported.
struct Report {
    bool finished = false;
    std::vector<std::string> problems;  // the FluidSynth driver's
    std::vector<ClockMark> clock;       // in time order
    std::vector<SentNote> notes;        // in the order the player sent them
    // Where in the capture (seconds) the sound of time t of the song
    // starts: the start of the first of the sound driver's periods mixed
    // after t.
    double written(double t) const;
    // A place in the capture, from and to (seconds).
    struct Span {
        double from, to;
    };
};
Report read_report(const std::filesystem::path& folder);

std::filesystem::path capture_file(const std::filesystem::path& folder);

// Sends this process's sound to the folder's capture file: call before the
// sound is installed.
void capture_sound_here(const std::filesystem::path& folder);

}  // namespace song_capture
