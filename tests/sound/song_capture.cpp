#include "song_capture.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/sdl_sound/sdl_sound.h"

namespace fs = std::filesystem;

namespace song_capture {
namespace {
constexpr int kCaptureRate = 44100;
}  // namespace

fs::path capture_file(const fs::path& folder) { return folder / "capture.raw"; }

fs::path make_folder(const fs::path& root, const std::string& name, const fs::path& patch_set)
{
    const fs::path f = root / name;
    fs::create_directories(f / "home");
    fs::copy_file(fs::path(ZENTROK_DATA_DIR) / "ZENTROK.DAT", f / "ZENTROK.DAT");
    fs::copy_file(patch_set, f / "default.cfg");
    std::ofstream(f / "home" / ".allegrorc") << "[sound]\nsound_freq = " << kCaptureRate << "\n";
    return f;
}

void capture_sound_here(const fs::path& folder)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture_file(folder).c_str(), 1);
}

Report read_report(const fs::path& folder)
{
    Report r;
    std::ifstream times(folder / "clock");
    double t = 0;
    long frames = 0;
    while (times >> t >> frames) r.clock.push_back({t, double(frames) / kCaptureRate});
    std::ifstream notes(folder / "notes");
    SentNote n;
    while (notes >> n.at >> n.channel >> n.pitch >> n.sounds_from) r.notes.push_back(n);
    // The stream's count leaves out what SDL writes while the device is
    // still paused, as it opens: whole periods of silence, the same for
    // every note. How many, the file's growth tells (written(), exact but
    // for a period now and then): the middle of its offsets, in periods.
    std::vector<double> offsets;
    for (const SentNote& note : r.notes) offsets.push_back(r.written(note.at) - note.sounds_from);
    if (!offsets.empty()) {
        std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
        constexpr double kPeriod = double(kSoundPeriodFrames) / kCaptureRate;
        const double ahead = std::max(0.0, std::round(offsets[offsets.size() / 2] / kPeriod));
        for (SentNote& note : r.notes) note.sounds_from += ahead * kPeriod;
    }
    std::ifstream in(folder / "report");
    std::string line;
    std::getline(in, line);
    r.finished = line == "finished";
    while (std::getline(in, line)) r.problems.push_back(line);
    return r;
}

}  // namespace song_capture

namespace song_capture {
double Report::written(double t) const
{
    // SDL's disk driver writes each period right after mixing it, through
    // the C library's 4 KiB buffer: a period of 4 KiB waits there for the
    // next one, and the file grows by two at once. What the player sends
    // at t starts in the first period mixed after t: of a growth of n
    // periods seen at g, the last was mixed just before g, each one before
    // it a period earlier (the driver sleeps a period between mixes).
    double period = 0;  // the smallest growth
    for (size_t i = 1; i < clock.size(); ++i) {
        const double grown = clock[i].capture - clock[i - 1].capture;
        if (grown > 0 && (period == 0 || grown < period)) period = grown;
    }
    for (size_t i = 1; i < clock.size(); ++i) {
        const double before = clock[i - 1].capture, after = clock[i].capture;
        if (after == before || clock[i].song <= t) continue;
        const double periods = std::round((after - before) / period);
        for (double j = 0; j < periods; ++j)
            if (clock[i].song - (periods - 1 - j) * period > t) return before + j * period;
        return after;
    }
    return clock.empty() ? 0 : clock.back().capture;
}
}  // namespace song_capture
