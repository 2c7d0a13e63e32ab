#include "song_capture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace song_capture {
namespace {
constexpr int kCaptureRate = 44100;
constexpr double kClockWindow = 0.05;  // seconds: five of the sound driver's writes
}  // namespace

fs::path capture_file(const fs::path& folder) { return folder / "capture.raw"; }

fs::path make_folder(const fs::path& root, const std::string& name, const fs::path& patch_set)
{
    const fs::path f = root / name;
    fs::create_directories(f / "home");
    fs::copy_file(fs::path(ZENTROK_DATA_DIR) / "ZENTROK.DAT", f / "ZENTROK.DAT");
    fs::copy_file(patch_set, f / "default.cfg");
    std::ofstream(f / "home" / ".allegrorc")
        << "[sound]\nalsa_device = file:FILE=" << capture_file(f).string()
        << ",FORMAT=raw\nalsa_fragsize = 441\nsound_bits = 16\nsound_stereo = 1\n"
        << "sound_freq = 44100\n";
    return f;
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
    while (notes >> n.at >> n.channel >> n.pitch) r.notes.push_back(n);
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
    // The file grows a sound driver's fragment at a time: just after each
    // write it holds what was mixed by then.
    double ahead = -1e9;
    for (const ClockMark& m : clock)
        if (std::fabs(m.song - t) <= kClockWindow) ahead = std::max(ahead, m.capture - m.song);
    return ahead > -1e8 ? t + ahead : t;
}
}  // namespace song_capture

namespace song_capture {
Report::Span Report::written_within(double t) const
{
    Span s{0, std::numeric_limits<double>::infinity()};
    // The first mark at or after t bounds it from above; the mark before
    // the last one at or before t, from below.
    const auto after = std::lower_bound(clock.begin(), clock.end(), t,
                                        [](const ClockMark& m, double at) { return m.song < at; });
    if (after != clock.end()) s.to = after->capture;
    auto last = std::upper_bound(clock.begin(), clock.end(), t,
                                 [](double at, const ClockMark& m) { return at < m.song; });
    if (last - clock.begin() >= 2) s.from = (last - 2)->capture;
    return s;
}
}  // namespace song_capture
