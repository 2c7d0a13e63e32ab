// The game library with no system driver of its own
// (library_without_system.h): a sample and a song through SDL's audio,
// captured by SDL's disk driver and judged per channel. No display: the
// library opens no window. The songs run on the sound's own clock, so the
// song's timing is exact in the capture however loaded the machine is.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include "audio_files.h"
#include "platform/sdl_sound/library_without_system.h"
#include "platform/sdl_sound/sdl_sound.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kPiano = "/usr/share/midi/freepats/Tone_000/000_Acoustic_Grand_Piano.pat";
constexpr double kToneHz = 440, kToneSeconds = 0.4;
constexpr double kNoteHz = 523.25;  // C5, the song's two notes
// The song's two notes, 0.2 s each, the second 1.0 s after the first.
constexpr double kNoteSeconds = 0.2, kNoteSpacing = 1.0;
// The song starts once this much sound is in the capture, the tone's end
// and some silence.
constexpr double kSongAfter = 0.8;
// A note starts at the start of the period in which the player sent it.
constexpr double kPeriod = double(kSoundPeriodFrames) / Capture::kRate;
constexpr double kSilent = 8;

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// A song of format 0 at 120 beats a minute, 100 ticks a beat (200 a second).
void write_two_note_song(const fs::path& path)
{
    const std::string track = std::string("\x00\xC0\x00", 3)            // program 1
                              + std::string("\x00\x90\x48\x7F", 4)      // C5 on
                              + std::string("\x28\x80\x48\x40", 4)      // 0.2 s, off
                              + std::string("\x81\x20\x90\x48\x7F", 5)  // 0.8 s, on
                              + std::string("\x28\x80\x48\x40", 4)      // 0.2 s, off
                              + std::string("\x00\xFF\x2F\x00", 4);     // the end
    std::ofstream out(path, std::ios::binary);
    out << std::string("MThd\0\0\0\x06\0\0\0\x01\0\x64", 14) << "MTrk";
    for (int shift : {24, 16, 8, 0}) out << char((track.size() >> shift) & 0xFF);
    out << track;
}

// One channel of a raw capture (unsigned 16-bit stereo), around zero.
Capture channel(const fs::path& path, int which)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b(std::istreambuf_iterator<char>(in), {});
    Capture c;
    for (size_t i = size_t(2 * which); i + 2 <= b.size(); i += 4)
        c.mono.push_back(double(b[i] | b[i + 1] << 8) - 32768);
    return c;
}

struct SoundWithoutSystem : ::testing::Test {
    fs::path root, capture;

    void SetUp() override
    {
        char tmpl[] = "/tmp/zentrok-nosystem-XXXXXX";
        root = mkdtemp(tmpl);
        capture = root / "capture.raw";
        std::ofstream(root / "default.cfg") << "1 " << kPiano << "\n"
                                            << "129-256 begin_multipatch default blank\n"
                                            << "end_multipatch\n";
        write_tone_wav((root / "tone.wav").string(), kToneHz, kToneSeconds);
        write_two_note_song(root / "song.mid");
    }
    void TearDown() override
    {
        if (HasFailure())
            std::printf("the capture and the child's log are kept in %s\n", root.c_str());
        else
            fs::remove_all(root);
    }

    double captured() const
    {
        std::error_code e;
        const auto bytes = fs::file_size(capture, e);
        return e ? 0 : double(bytes) / 4 / Capture::kRate;
    }

    // The sample, hard left, at once; the song once the capture holds
    // kSongAfter seconds; the end once the song has ended and its last
    // note's release is in the capture. Every wait is on the capture's or
    // the player's progress, none on the wall clock.
    [[noreturn]] void child() const
    {
        std::freopen((root / "child.log").c_str(), "w", stderr);
        if (chdir(root.c_str()) != 0) _exit(2);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        setenv("HOME", root.c_str(), 1);
        if (install_allegro_without_system(&errno, atexit) != 0) _exit(3);
        // In memory: set_config_string would write allegro.cfg beside the program.
        const std::string options = "[sound]\npatches = " + (root / "default.cfg").string() +
                                    "\nsound_freq = " + std::to_string(Capture::kRate) + "\n";
        override_config_data(options.c_str(), int(options.size()));
        if (install_timer() != 0) _exit(4);
        if (install_sound(kSdlDigiCard, MIDI_DIGMID, nullptr) != 0) _exit(5);
        SAMPLE* tone = load_wav("tone.wav");
        MIDI* song = load_midi("song.mid");
        if (!tone || !song) _exit(6);
        const double give_up = now() + 60;
        auto wait_for = [&](auto done) {
            while (!done())
                if (now() > give_up)
                    _exit(7);
                else
                    usleep(2000);
        };
        {
            SoundLock held;
            play_sample(tone, 255, 0, 1000, 0);
        }
        wait_for([&] { return captured() >= kSongAfter; });
        {
            SoundLock held;
            play_midi(song, 0);
        }
        wait_for([&] { return midi_pos >= 0; });
        wait_for([&] { return midi_pos < 0; });
        const double end = captured() + 0.3;
        wait_for([&] { return captured() >= end; });
        allegro_exit();
        _exit(0);
    }

    std::string log() const
    {
        std::ifstream in(root / "child.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SoundWithoutSystem, ASampleAndASongOnTheSoundsOwnClock)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) child();
    int status = 0;
    const double deadline = now() + 120;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the child hung\n" << log();
        }
        usleep(10000);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status << "\n"
                                                               << log();

    const Capture left = channel(capture, 0), right = channel(capture, 1);
    const auto l = left.sounds(kSilent), r = right.sounds(kSilent);
    std::printf("capture %.2f s; left:", left.seconds());
    for (const auto& s : l) std::printf(" %.3f-%.3f", s.from, s.to);
    std::printf("; right:");
    for (const auto& s : r) std::printf(" %.3f-%.3f", s.from, s.to);
    std::printf("\n");

    // The tone on the left alone, as long as the sample, at its pitch.
    ASSERT_EQ(l.size(), 3u) << "the tone and two notes on the left";
    ASSERT_EQ(r.size(), 2u) << "two notes on the right, no tone";
    EXPECT_NEAR(l[0].to - l[0].from, kToneSeconds, 2 * kPeriod);
    EXPECT_NEAR(left.strongest_hz(l[0].from + 0.05, l[0].to - 0.05, 100, 2000), kToneHz,
                kToneHz * 0.02);
    EXPECT_GT(left.peak(l[0].from, l[0].to), 1000);
    EXPECT_LT(right.peak(l[0].from, l[0].to), kSilent) << "the tone leaks to the right";
    EXPECT_GE(l[1].from, kSongAfter - kPeriod) << "the song before it was played";

    // The notes in both channels alike, at the song's own spacing.
    for (const auto* c : {&l, &r}) {
        const Capture& cap = c == &l ? left : right;
        const auto& first = (*c)[c->size() - 2];
        const auto& second = (*c)[c->size() - 1];
        EXPECT_NEAR(second.from - first.from, kNoteSpacing, kPeriod + 0.005)
            << (c == &l ? "left" : "right");
        for (const auto& n : {first, second}) {
            EXPECT_GE(n.to - n.from, kNoteSeconds - kPeriod);
            EXPECT_GT(cap.peak(n.from, n.to), 1000);
            EXPECT_NEAR(cap.strongest_hz(n.from, n.from + kNoteSeconds, 100, 2000), kNoteHz,
                        kNoteHz * 0.03);
        }
    }
    EXPECT_NEAR(l[1].from, r[0].from, 0.005) << "the channels start the song together";
}
}  // namespace
