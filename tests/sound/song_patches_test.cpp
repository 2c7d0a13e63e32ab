// The five songs through the game library's software synthesiser
// (music_synth digmid) with the patch set the build makes (only the programs
// and drum notes the songs play) sound as they do with every patch of
// freepats: each song is
// captured whole with both sets, and with the full set twice to see how far
// two captures of the same set differ (the synthesiser follows a real-time
// timer, so no two captures are sample for sample alike). They are compared
// ten seconds at a time, so that a part missing for a while shows.
//
// Each capture runs in a child process of its own, all at once, under the X
// server this program runs in.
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
#include <string>
#include <vector>

#include "audio_files.h"
#include "song_capture.h"
#include "platform/allegro312.h"
#include "platform/internal/sound/music_synth.h"
#include "platform/settings/registry.h"

namespace fs = std::filesystem;

namespace {
constexpr double kSegment = 10;             // seconds compared at a time
constexpr double kSpectralTolerance = 1.0;  // dB
constexpr double kLevelTolerance = 0.05;
constexpr double kSilent = 8;  // distance from the silent value
constexpr const char* kSongs[] = {"Music1", "Music2", "Music3", "Music4", "Music5"};

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

[[noreturn]] void play_song(const fs::path& folder, const char* song)
{
    std::freopen((folder / "child.log").c_str(), "w", stderr);
    if (chdir(folder.c_str()) != 0) _exit(2);
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("ALLEGRO");
    settings_override(Setting::music_synth, music_synth_name(MusicSynth::digmid));
    allegro_init();
    install_timer();
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) _exit(3);
    load_midi_patches();
    set_volume(255, 175);
    MIDI* midi = load_midi((std::string("ZENTROK.DAT#") + song).c_str());
    if (!midi) _exit(4);
    const double length = get_midi_length(midi);
    play_midi(midi, 0);
    const double end = now() + length + 1.5;
    while (now() < end) usleep(10000);
    stop_midi();
    _exit(0);
}

// The capture from its first sound on (which removes the driver's start-up
// delay).
std::vector<double> from_first_sound(const Capture& c)
{
    size_t start = 0;
    while (start < c.mono.size() && std::fabs(c.mono[start]) < kSilent) ++start;
    return {c.mono.begin() + long(start), c.mono.end()};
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

    // Every song with the build's set, with every patch, and with every
    // patch again; all captured at once.
    const char* sets[] = {"songs", "every", "every_again"};
    std::vector<pid_t> children;
    for (const char* song : kSongs)
        for (const char* set : sets) {
            const fs::path folder = song_capture::make_folder(
                root, std::string(song) + "_" + set,
                std::string(set) == "songs" ? fs::path(ZENTROK_DATA_DIR) / "default.cfg" : every);
            const pid_t pid = fork();
            if (pid == 0) play_song(folder, song);
            children.push_back(pid);
        }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    for (const char* song : kSongs) {
        SCOPED_TRACE(song);
        const auto sound = [&](const char* set) {
            return from_first_sound(Capture::read(
                song_capture::capture_file(root / (std::string(song) + "_" + set)).string()));
        };
        const auto songs = sound("songs"), every_set = sound("every"), again = sound("every_again");
        const size_t segments = std::min({songs.size(), every_set.size(), again.size()}) /
                                size_t(kSegment * Capture::kRate);
        ASSERT_GE(segments, 5u) << "a capture is short";
        double worst = 0, worst_same = 0, worst_level = 1;
        for (size_t n = 0; n < segments; ++n) {
            const auto a = segment(songs, n), b = segment(every_set, n), c = segment(again, n);
            const double same_set = spectral_distance(band_levels(b), band_levels(c));
            const double with_songs_set = std::max(
                spectral_distance(band_levels(a), band_levels(b)),
                spectral_distance(band_levels(a), band_levels(c)));
            const double level = rms(a) / rms(b);
            worst = std::max(worst, with_songs_set);
            worst_same = std::max(worst_same, same_set);
            if (std::fabs(level - 1) > std::fabs(worst_level - 1)) worst_level = level;
            // As alike as two captures of the same set are, give or take
            // the timer's jitter.
            EXPECT_LT(with_songs_set, std::max(kSpectralTolerance, 2 * same_set))
                << "at " << n * kSegment << " s";
            EXPECT_NEAR(level, 1.0, kLevelTolerance) << "at " << n * kSegment << " s";
        }
        std::printf(
            "%s: %zu s in %zu parts; spectra differ by at most %.2f dB (the songs' set against "
            "every patch), %.2f dB (every patch twice); level at worst %.3f of every patch's\n",
            song, segments * size_t(kSegment), segments, worst, worst_same, worst_level);
    }
    fs::remove_all(root);
}
