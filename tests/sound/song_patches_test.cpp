// The five songs through the game library's software synthesiser with the
// patch set the build makes (only the programs and drum notes the songs
// play) sound as they do with every patch of freepats: the first seconds of
// each song are captured with both sets, and with the full set twice to see
// how far two captures of the same set differ (the synthesiser follows a
// real-time timer, so no two captures are sample for sample alike).
//
// Each capture runs in a child process of its own, all at once, under the X
// server this program runs in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_files.h"
#include "platform/allegro312.h"

namespace fs = std::filesystem;

namespace {
constexpr double kSeconds = 10;   // of each song
constexpr double kWindow = 0.05;  // seconds per loudness reading
constexpr double kSilent = 8;     // distance from the silent value
constexpr const char* kSongs[] = {"Music1", "Music2", "Music3", "Music4", "Music5"};

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// A folder with the datafile and a patch set, a home folder whose library
// configuration sends the sound to capture.raw.
fs::path make_folder(const fs::path& root, const std::string& name, const fs::path& patch_set)
{
    const fs::path f = root / name;
    fs::create_directories(f / "home");
    fs::copy_file(fs::path(ZENTROK_DATA_DIR) / "ZENTROK.DAT", f / "ZENTROK.DAT");
    fs::copy_file(patch_set, f / "default.cfg");
    std::ofstream(f / "home" / ".allegrorc")
        << "[sound]\nalsa_device = file:FILE=" << (f / "capture.raw").string()
        << ",FORMAT=raw\nalsa_fragsize = 441\nsound_bits = 16\nsound_stereo = 1\n"
        << "sound_freq = 44100\n";
    return f;
}

[[noreturn]] void play_song(const fs::path& folder, const char* song)
{
    std::freopen((folder / "child.log").c_str(), "w", stderr);
    if (chdir(folder.c_str()) != 0) _exit(2);
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("ALLEGRO");
    allegro_init();
    install_timer();
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) _exit(3);
    load_midi_patches();
    set_volume(255, 175);
    MIDI* midi = load_midi((std::string("ZENTROK.DAT#") + song).c_str());
    if (!midi) _exit(4);
    play_midi(midi, 0);
    const double end = now() + kSeconds + 0.5;
    while (now() < end) usleep(10000);
    stop_midi();
    _exit(0);
}

// Loudness in windows of kWindow from the first sound on (which removes
// the driver's start-up delay).
std::vector<double> loudness(const Capture& c)
{
    size_t start = 0;
    while (start < c.mono.size() && std::fabs(c.mono[start]) < kSilent) ++start;
    const size_t per = size_t(kWindow * Capture::kRate);
    std::vector<double> out;
    for (size_t at = start;
         at + per <= c.mono.size() && out.size() < size_t((kSeconds - 1) / kWindow); at += per) {
        double sum = 0;
        for (size_t i = at; i < at + per; ++i) sum += c.mono[i] * c.mono[i];
        out.push_back(std::sqrt(sum / double(per)));
    }
    return out;
}

// 1 for the same loudness curve, lower the more two curves differ in shape.
double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    if (n < 2) return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= double(n);
    mb /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

double mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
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
            const fs::path folder = make_folder(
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
        const auto curve = [&](const char* set) {
            return loudness(
                Capture::read((root / (std::string(song) + "_" + set) / "capture.raw").string()));
        };
        const auto songs = curve("songs"), every_set = curve("every"), again = curve("every_again");
        ASSERT_GE(songs.size(), size_t((kSeconds - 1) / kWindow) - 1) << "the capture is short";
        const double same_set = correlation(every_set, again);
        const double with_songs_set = std::min(correlation(songs, every_set),
                                               correlation(songs, again));
        const double level = mean(songs) / mean(every_set);
        std::printf(
            "%s: loudness curves agree %.4f (the songs' set against every patch), %.4f (every "
            "patch twice); level %.3f of every patch's\n",
            song, with_songs_set, same_set, level);
        // As alike as two captures of the same set are, give or take the
        // timer's jitter.
        EXPECT_GT(with_songs_set, std::min(0.95, same_set - 0.03));
        EXPECT_NEAR(level, 1.0, 0.05);
    }
    fs::remove_all(root);
}
