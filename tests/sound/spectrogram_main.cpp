// music_spectrogram DOCS_FOLDER: the first half minute of Music1 through each
// synthesiser of music_synth, captured as the song tests capture it
// (song_capture), drawn as a spectrogram: DOCS_FOLDER/music1_<synth>.png,
// time across (20 pixels a second), pitch up on a logarithmic scale from 50 Hz
// to 11 kHz, loudness from black through blue, red and yellow to white.
// Run by `cmake --build build --target music_spectrograms`.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_files.h"
#include "common/png_file.h"
#include "platform/internal/sound/music_synth.h"
#include "song_capture.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {
// Each child gets this name as its song argument, so all the synthesisers are compared on the same
// piece.
constexpr const char* kSong = "Music1";
constexpr double kSeconds = 30;
constexpr size_t kWindow = 4096;
constexpr int kColumnsPerSecond = 20;
constexpr int kRows = 240;
constexpr double kLowHz = 50, kHighHz = 11000;
constexpr double kQuietDb = -100, kLoudDb = -20;  // against a full-scale sine

// Blends linearly between five colours a quarter of the range apart. Level 0.375 becomes 1.5,
// halfway from the second stop to the third, which gives {100, 0, 110}.
png_color heat(double level)  // 0 quiet to 1 loud
{
    const double stops[][3] = {
        {0, 0, 0}, {0, 0, 160}, {200, 0, 60}, {255, 200, 0}, {255, 255, 255}};
    level = std::clamp(level, 0.0, 1.0) * 4;
    // Capped at 3 so that stops[i + 1] exists: level 1 gives i = 3 and f = 1, exactly the last
    // stop.
    const int i = std::min(3, int(level));
    const double f = level - i;
    auto mix = [&](int c) {
        return png_byte(std::lround(stops[i][c] + f * (stops[i + 1][c] - stops[i][c])));
    };
    return {mix(0), mix(1), mix(2)};
}

// Takes one windowed transform per picture column, beginning at from, which is in seconds, and
// reduces its bins to kRows loudness values.
void draw(const Capture& c, double from, const std::string& path)
{
    const int columns = int(kSeconds * kColumnsPerSecond);
    // The whole picture is kept in memory because it is computed column by column but written row
    // by row.
    std::vector<std::vector<double>> db(size_t(columns), std::vector<double>(kRows, kQuietDb));
    std::vector<std::complex<double>> a(kWindow);
    for (int x = 0; x < columns; ++x) {
        // The window is centred on the column's time, so near the start of the capture its first
        // sample can have a negative index.
        const long at = long((from + double(x) / kColumnsPerSecond) * Capture::kRate) -
                        long(kWindow / 2);
        for (size_t i = 0; i < kWindow; ++i) {
            const long j = at + long(i);
            // Positions before the beginning or past the end of the capture count as silence, so a
            // short capture still fills all 600 columns.
            const double v = j >= 0 && size_t(j) < c.mono.size() ? c.mono[size_t(j)] / 32768 : 0;
            // The Hann window fades both ends to nothing; a hard cut there would smear each tone
            // over many bins.
            a[i] = v * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kWindow));
        }
        fft(a);
        for (int y = 0; y < kRows; ++y) {
            // Equal steps in y are equal ratios in pitch: y = 0 starts at 50 Hz, and y = 120 at
            // about 742 Hz.
            const double lo = kLowHz * std::pow(kHighHz / kLowHz, double(y) / kRows);
            const double hi = kLowHz * std::pow(kHighHz / kLowHz, double(y + 1) / kRows);
            const size_t k0 = size_t(lo * kWindow / Capture::kRate);
            // Low rows can be narrower than one bin (row 0 ends near 51 Hz), so each takes at
            // least one, and neighbouring rows may share it.
            const size_t k1 = std::max(k0 + 1, size_t(hi * kWindow / Capture::kRate));
            double e = 0;
            // The strongest bin counts, not the sum, so high rows that cover many bins do not look
            // louder for that. If e stays 0, the tiny term added below avoids log10(0), and heat
            // clamps the result to black.
            for (size_t k = k0; k < k1; ++k) e = std::max(e, std::norm(a[k]));
            // A full-scale sine, through the Hann window, peaks at (N / 4)^2.
            db[size_t(x)][size_t(y)] = 10 * std::log10(e / std::pow(kWindow / 4.0, 2) + 1e-30);
        }
    }
    std::vector<png_color> none;
    tools::write_png_file(
        path, columns, kRows, PNG_COLOR_TYPE_RGBA, none, [&](int y, png_byte* row) {
            for (int x = 0; x < columns; ++x) {
                // PNG rows run downwards, so y is flipped to put high pitch at the top. A value of
                // -60 dB gives level 0.5, the middle stop.
                const png_color p = heat((db[size_t(x)][size_t(kRows - 1 - y)] - kQuietDb) /
                                         (kLoudDb - kQuietDb));
                row[4 * x] = p.red, row[4 * x + 1] = p.green, row[4 * x + 2] = p.blue,
                        row[4 * x + 3] = 255;
            }
        });
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    char tmpl[] = "/tmp/zentrok-spectrogram-XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    std::vector<std::pair<std::string, fs::path>> takes;
    std::vector<pid_t> pids;
    // All captures are started before any is waited for, so they run side by side, each in its own
    // folder.
    for (int s = 0; s < kMusicSynths; ++s) {
        const std::string synth = music_synth_name(MusicSynth(s));
        const fs::path folder = song_capture::make_folder(
            root, synth, fs::path(ZENTROK_DATA_DIR) / "default.cfg");
        std::vector<std::string> args = {SONG_CAPTURE, folder.string(), kSong, synth};
        // av points into the strings of args, which must stay unchanged until posix_spawn returns;
        // the null pointer ends the list.
        std::vector<char*> av;
        for (auto& s : args) av.push_back(s.data());
        av.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, SONG_CAPTURE, nullptr, nullptr, av.data(), environ) != 0) return 1;
        pids.push_back(pid);
        takes.emplace_back(synth, folder);
    }
    int failed = 0;
    // Every capture must have ended before its report and sound are read below.
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal counts as failed, as does a nonzero exit status; one failure
        // is enough to make the program return 1.
        failed |= !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const auto& [synth, folder] : takes) {
        const auto report = song_capture::read_report(folder);
        const std::string out =
            (fs::path(argv[1]) / (std::string("music1_") + synth + ".png")).string();
        draw(Capture::read(song_capture::capture_file(folder).string()), report.written(0), out);
        std::printf("%s\n", out.c_str());
    }
    // Only now, as the drawing loop reads the captures from folders under root.
    fs::remove_all(root);
    return failed;
}
