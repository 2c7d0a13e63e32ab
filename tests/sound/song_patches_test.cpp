// The five songs through the game library's software synthesiser with the
// patch set the build makes (only the programs and drum notes the songs
// play) sound as they do with every patch of freepats: each song is
// rendered whole with both sets, offline (offline_render.h), and the two
// renders must be the same sample for sample. Where they differ, the
// message says from which second, and how far the spectra of each ten
// seconds differ, so that a part missing for a while shows.
//
// Each render runs in a child process of its own (a fresh library), all at
// once, under the X server this program runs in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio_files.h"
#include "offline_render.h"

namespace fs = std::filesystem;

namespace {
constexpr double kSegment = 10;  // seconds compared at a time
constexpr double kTail = 1.5;    // seconds rendered after a song's end
constexpr const char* kSongs[] = {"Music1", "Music2", "Music3", "Music4", "Music5"};

// A folder with the datafile and a patch set, and a home folder with no
// configuration of the library.
fs::path make_folder(const fs::path& root, const std::string& name, const fs::path& patch_set)
{
    const fs::path f = root / name;
    fs::create_directories(f / "home");
    fs::copy_file(fs::path(ZENTROK_DATA_DIR) / "ZENTROK.DAT", f / "ZENTROK.DAT");
    fs::copy_file(patch_set, f / "default.cfg");
    return f;
}

[[noreturn]] void render_song(const fs::path& folder, const char* song)
{
    std::freopen((folder / "child.log").c_str(), "w", stderr);
    if (chdir(folder.c_str()) != 0) _exit(2);
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("ALLEGRO");
    if (!offline_sound_install()) _exit(3);
    load_midi_patches();
    set_volume(255, 175);
    MIDI* midi = load_midi((std::string("ZENTROK.DAT#") + song).c_str());
    if (!midi) _exit(4);
    save_raw((folder / "render.raw").string(), offline_render(midi, kTail));
    _exit(0);
}

// The part of a capture from second from to second from + kSegment.
std::vector<double> segment(const std::vector<double>& sound, size_t number)
{
    const size_t per = size_t(kSegment * Capture::kRate);
    const size_t from = std::min(sound.size(), number * per);
    return {sound.begin() + long(from), sound.begin() + long(std::min(sound.size(), from + per))};
}

// The long-term spectrum in third-octave bands from 63 Hz to 10 kHz, in dB:
// which instruments play shows in it, and the timer's jitter does not.
std::vector<double> band_levels(const std::vector<double>& sound)
{
    constexpr size_t kBlock = 4096;
    constexpr int kBands = 23;
    std::vector<double> energy(kBands, 1e-9);
    for (size_t at = 0; at + kBlock <= sound.size(); at += kBlock) {
        std::vector<std::complex<double>> a(kBlock);
        for (size_t i = 0; i < kBlock; ++i)  // a Hann window
            a[i] = sound[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kBlock));
        fft(a);
        for (size_t k = 1; k < kBlock / 2; ++k) {
            const double hz = double(k) * Capture::kRate / kBlock;
            const int band = int(std::floor(3 * std::log2(hz / 63) + 0.5));
            if (band >= 0 && band < kBands) energy[size_t(band)] += std::norm(a[k]);
        }
    }
    std::vector<double> db;
    for (double e : energy) db.push_back(10 * std::log10(e));
    return db;
}

// How far two spectra differ: the root mean square of their bands'
// differences, in dB.
double spectral_distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / double(a.size()));
}

double rms(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v) s += x * x;
    return v.empty() ? 0 : std::sqrt(s / double(v.size()));
}
}  // namespace

TEST(SongPatches, SongsSoundTheSameWithOnlyTheirPatches)
{
    char tmpl[] = "/tmp/zentrok-songs-XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    const fs::path every = root / "every.cfg";
    const std::string make_every = std::string("'") + ZENTROK_PATCHES_TOOL + "' '" + FREEPATS_CFG +
                                   "' '" + every.string() + "'";
    ASSERT_EQ(std::system(make_every.c_str()), 0);

    // Every song with the build's set and with every patch, all at once.
    const char* sets[] = {"songs", "every"};
    std::vector<pid_t> children;
    for (const char* song : kSongs)
        for (const char* set : sets) {
            const fs::path folder = make_folder(
                root, std::string(song) + "_" + set,
                std::string(set) == "songs" ? fs::path(ZENTROK_DATA_DIR) / "default.cfg" : every);
            const pid_t pid = fork();
            if (pid == 0) render_song(folder, song);
            children.push_back(pid);
        }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    for (const char* song : kSongs) {
        SCOPED_TRACE(song);
        const auto render = [&](const char* set) {
            return Capture::read((root / (std::string(song) + "_" + set) / "render.raw").string());
        };
        const Capture songs = render("songs"), every_set = render("every");
        ASSERT_GT(every_set.seconds(), 5 * kSegment) << "the song is short";
        ASSERT_GT(rms(every_set.mono), 100) << "the song is silent with every patch";
        size_t first = 0;
        while (first < std::min(songs.mono.size(), every_set.mono.size()) &&
               songs.mono[first] == every_set.mono[first])
            ++first;
        if (first == songs.mono.size() && first == every_set.mono.size()) {
            std::printf("%s: %.1f s, the same samples with only its patches\n", song,
                        songs.seconds());
            continue;
        }
        std::ostringstream parts;
        const size_t segments = std::max(songs.mono.size(), every_set.mono.size()) /
                                    size_t(kSegment * Capture::kRate) +
                                1;
        for (size_t n = 0; n < segments; ++n) {
            const auto a = segment(songs.mono, n), b = segment(every_set.mono, n);
            parts << "\n  at " << n * kSegment << " s: spectra "
                  << spectral_distance(band_levels(a), band_levels(b)) << " dB apart, level "
                  << rms(a) / std::max(rms(b), 1e-9) << " of every patch's";
        }
        ADD_FAILURE() << "differs from " << double(first) / Capture::kRate << " s on ("
                      << songs.seconds() << " s against " << every_set.seconds() << " s)"
                      << parts.str();
    }
    if (HasFailure())
        std::printf("the renders and their logs are kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
}
