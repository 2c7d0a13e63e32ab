// The game's sound set-up on the real drivers of the game library: samples
// through its digital driver, songs through its software synthesiser with the
// patch set default.cfg of the folder the game runs in. The audio goes to a
// file through SDL's disk driver, chosen in the child's environment as a
// player's SDL_AUDIODRIVER would choose a device; the library's own options
// are in a home folder of the test, as a player's ~/.allegrorc.
//
// Each case runs the set-up in a child process of its own (a fresh library,
// a fresh configuration), under the X server this program runs in.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio_files.h"
#include "platform/allegro312.h"
#include "platform/sound/fluid_midi_driver.h"
#include "platform/internal/sound/music_synth.h"
#include "platform/internal/sound/sound_defaults.h"
#include "platform/settings/registry.h"
#include "platform/console.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kPiano = "/usr/share/midi/freepats/Tone_000/000_Acoustic_Grand_Piano.pat";
constexpr double kToneHz = 440;  // the sample
constexpr int kNoteC5 = 72;      // the song's one note
constexpr double kNoteC5Hz = 523.25;
// When the child plays what, in seconds after install_sound returned. The
// capture is judged by what it holds: the sounds in it, one after another,
// and its own length from the first of them; the time after the song leaves
// room for audio that a loaded machine loses.
constexpr double kSampleAt = 0.5, kSampleLength = 0.4;
constexpr double kSongAt = 1.4, kSongLength = 1.0, kEnd = 3.5;
// The game's select sound (0.22 s) and its title song, heard for 2 s at least.
constexpr double kGameSample = 0.22, kGameSampleHeard = 0.15;
constexpr double kGameSongAt = 1.2, kGameSongHeard = 2.0, kGameEnd = 4.0;
// Room for the driver's buffering around those times.
constexpr double kMargin = 0.1;
// Silence between two sounds that the schedule sets 0.5 s apart.
constexpr double kLeastGap = 0.1;
// Below this distance from the silent value a stretch counts as silent.
constexpr double kSilent = 8;

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void sleep_until(double t)
{
    while (now() < t) usleep(1000);
}

// Whether FluidSynth was made ready (its driver registered with the library).
bool fluid_registered()
{
    const _DRIVER_INFO* d = system_driver->midi_drivers ? system_driver->midi_drivers() : nullptr;
    for (; d && d->driver; ++d)
        if (d->id ==
            AL_ID(kFluidMidiCard[0], kFluidMidiCard[1], kFluidMidiCard[2], kFluidMidiCard[3]))
            return true;
    return false;
}

struct Outcome {
    bool installed = false;
    bool finished = false;
    bool fluid_loaded = false;  // with no sound card
    std::string config_midi_card, config_patches;
};

// The MIDI driver the game names with nothing configured: FluidSynth's when
// a General MIDI soundfont is installed.
std::string machines_card()
{
    return choose_music_synth(std::nullopt, readable_file).synth == MusicSynth::digmid
               ? kLibrarySynthesiserCard
               : kFluidMidiCard;
}

// A game folder with default.cfg, and a home folder for the player's
// configuration of the game library.
struct RealSound : ::testing::Test {
    fs::path root, home, game, capture;
    std::string alsa_config;  // when set, the sound system's own configuration file
    std::string synth;        // when set, the music_synth of the run
    // SDL's audio driver (unset when empty) and device (AUDIODEV, when set).
    std::string audio_driver = "disk", audio_device;

    void SetUp() override
    {
        char tmpl[] = "/tmp/zentrok-sound-XXXXXX";
        root = mkdtemp(tmpl);
        home = root / "home";
        game = root / "game";
        capture = root / "capture.raw";
        fs::create_directories(home);
        fs::create_directories(game);
        std::ofstream(game / "default.cfg") << "1 " << kPiano << "\n"
                                            << "129-256 begin_multipatch default blank\n"
                                            << "end_multipatch\n";
        write_tone_wav((game / "tone.wav").string(), kToneHz, kSampleLength);
        write_one_note_midi((game / "note.mid").string(), kNoteC5, kSongLength);
    }
    void TearDown() override
    {
        if (!HasFailure()) {
            fs::remove_all(root);
            return;
        }
        keep_capture();
        std::printf("the captures and the child's log are kept in %s\n", root.c_str());
    }

    // Before the next case of a table: a failed case's capture is kept
    // under its own name, the next one starts anew.
    int captures = 0;
    void keep_capture()
    {
        if (HasFailure() && fs::exists(capture)) {
            fs::rename(capture, root / ("capture" + std::to_string(captures) + ".raw"));
            fs::copy_file(root / "child.log", root / ("child" + std::to_string(captures) + ".log"),
                          fs::copy_options::overwrite_existing);
        }
        ++captures;
        fs::remove(capture);
    }

    // The player's ~/.allegrorc: the given [sound] lines.
    void player_config(const std::string& lines)
    {
        std::ofstream(home / ".allegrorc") << "[sound]\n" << lines;
    }
    std::string capture_lines() const { return "sound_freq = 44100\n"; }

    // The sound device of the child's environment.
    void choose_device() const
    {
        if (!alsa_config.empty()) setenv("ALSA_CONFIG_PATH", alsa_config.c_str(), 1);
        if (audio_driver.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", audio_driver.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        if (!audio_device.empty()) setenv("AUDIODEV", audio_device.c_str(), 1);
        // No sound server of the desktop's either, whatever this machine runs.
        setenv("PULSE_SERVER", (root / "no-pulse").c_str(), 1);
        setenv("PIPEWIRE_REMOTE", (root / "no-pipewire").c_str(), 1);
    }

    // What the game does at start-up, then a sample and a song at fixed times.
    [[noreturn]] void child() const
    {
        std::freopen((root / "child.log").c_str(), "w", stderr);
        std::ofstream report(root / "report");
        if (chdir(game.c_str()) != 0) _exit(2);
        setenv("HOME", home.c_str(), 1);
        unsetenv("ALLEGRO");
        choose_device();
        if (!synth.empty()) settings_override(Setting::music_synth, synth);
        allegro_init();
        install_timer();
        if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
            report << "failed\n"
                   << allegro_error << " (midi_card "
                   << get_config_string("sound", "midi_card", "-") << ", patches "
                   << get_config_string("sound", "patches", "-") << ")\n"
                   << (fluid_registered() ? "FluidSynth" : "no FluidSynth") << "\n";
            report.close();
            _exit(0);
        }
        double t0 = now();
        report << "installed\n"
               << get_config_string("sound", "midi_card", "-") << "\n"
               << get_config_string("sound", "patches", "-") << "\n";
        load_midi_patches();
        set_volume(255, 175);
        SAMPLE* tone = load_wav("TONE.WAV");
        MIDI* song = load_midi("Note.mid");
        if (!tone || !song) _exit(3);
        sleep_until(t0 + kSampleAt);
        play_sample(tone, 255, 127, 1000, 0);
        sleep_until(t0 + kSongAt);
        play_midi(song, 0);
        sleep_until(t0 + kEnd);
        stop_midi();
        report << "finished\n";
        report.close();
        allegro_exit();
        _exit(0);
    }

    // The game's own start-up log and resources, from a copy of the data
    // folder: then the menu's select sound and the title song.
    [[noreturn]] void game_child() const
    {
        std::freopen((root / "child.log").c_str(), "w", stderr);
        std::ofstream report(root / "report");
        fs::path data = root / "data";
        fs::create_directories(data);
        for (const char* f : {"ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT", "default.cfg"})
            fs::copy_file(fs::path(ZENTROK_DATA_DIR) / f, data / f);
        if (chdir(data.c_str()) != 0) _exit(2);
        setenv("HOME", home.c_str(), 1);
        unsetenv("ALLEGRO");
        choose_device();
        std::string console;
        console_capture(&console);
        allegro_init();
        install_timer();
        install_keyboard();
        music_enabled = sound_enabled = 1;
        load_resources();
        if (load_failed || !sound_enabled || !snd_vyber || !songs[0]) _exit(3);
        double t0 = now();
        report << "installed\n"
               << get_config_string("sound", "midi_card", "-") << "\n"
               << get_config_string("sound", "patches", "-") << "\n";
        sleep_until(t0 + kSampleAt);
        play_sample(snd_vyber, 255, 127, 1000, 0);
        sleep_until(t0 + kGameSongAt);
        play_midi(songs[0], 1);
        sleep_until(t0 + kGameEnd);
        report << "finished\n";
        report.close();
        stop_midi();
        _exit(0);
    }

    Outcome run(void (RealSound::*body)() const = &RealSound::child) const
    {
        std::fflush(stdout);  // the child would print it again
        pid_t pid = fork();
        if (pid == 0) (this->*body)();
        int status = 0;
        double deadline = now() + 30;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the child hung";
                break;
            }
            usleep(10000);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child status " << status << "\n"
            << log();
        Outcome o;
        std::ifstream in(root / "report");
        std::string line;
        std::getline(in, line);
        o.installed = line == "installed";
        if (line == "failed" && std::getline(in, line)) {
            std::printf("install_sound failed: %s\n", line.c_str());
            std::getline(in, line);
            o.fluid_loaded = line == "FluidSynth";
            return o;
        }
        std::getline(in, o.config_midi_card);
        std::getline(in, o.config_patches);
        std::getline(in, line);
        o.finished = line == "finished";
        return o;
    }

    std::string log() const
    {
        std::ifstream in(root / "child.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The sample's tone first (nothing before it), no longer than the sample;
// silence; then the song's note, or nothing more until the capture's end.
void expect_sample_then(const Capture& c, bool song_heard)
{
    const auto s = c.sounds(kSilent);
    ASSERT_FALSE(s.empty()) << "the capture is silent";
    const Capture::Stretch tone = s[0];
    std::printf("capture %.2f s; %zu sounds; the first %.2f-%.2f s, peak %.0f at %.0f Hz\n",
                c.seconds(), s.size(), tone.from, tone.to, c.peak(tone.from, tone.to),
                c.strongest_hz(tone.from + kMargin / 2, tone.to - kMargin / 2, 100, 2000));
    EXPECT_LE(tone.to - tone.from, kSampleLength + kMargin) << "the sample plays longer than it is";
    EXPECT_GT(c.peak(tone.from, tone.to), 1000) << "the sample";
    EXPECT_NEAR(c.strongest_hz(tone.from + kMargin / 2, tone.to - kMargin / 2, 100, 2000), kToneHz,
                kToneHz * 0.02);
    if (song_heard) {
        ASSERT_GE(s.size(), 2u) << "no song after the sample";
        const Capture::Stretch note = s[1];
        std::printf(
            "the second %.2f-%.2f s, peak %.0f at %.0f Hz\n", note.from, note.to,
            c.peak(note.from, note.to),
            c.strongest_hz(note.from + kMargin, note.from + kSongLength - kMargin, 100, 2000));
        EXPECT_GT(note.from - tone.to, kLeastGap) << "silence between the sample and the song";
        EXPECT_GE(note.to - note.from, kSongLength - kMargin) << "the song's note";
        EXPECT_GT(c.peak(note.from + kMargin, note.from + kSongLength - kMargin), 1000)
            << "the song";
        EXPECT_NEAR(
            c.strongest_hz(note.from + kMargin, note.from + kSongLength - kMargin, 100, 2000),
            kNoteC5Hz, kNoteC5Hz * 0.02);
        EXPECT_EQ(s.size(), 2u) << "a sound after the song";
    } else {
        EXPECT_EQ(s.size(), 1u) << "a sound after the sample: the song should be silent";
        // Long enough to have held the song: the time from the sample's
        // start to the song's end.
        EXPECT_GE(c.seconds() - tone.from, kSongAt + kSongLength - kSampleAt)
            << "the capture is short";
    }
}
}  // namespace

TEST_F(RealSound, SamplesAndSongsPlayWithoutAnyConfigurationOfTheirOwn)
{
    // The machine's own choice of synthesiser, then the library's, which
    // plays the patch set of the game's folder.
    for (const std::string& s : {std::string(), music_synth_name(MusicSynth::digmid)}) {
        SCOPED_TRACE("music_synth " + s);
        synth = s;
        keep_capture();
        player_config(capture_lines());
        Outcome o = run();
        ASSERT_TRUE(o.installed) << log();
        EXPECT_TRUE(o.finished);
        EXPECT_EQ(o.config_midi_card, s.empty() ? machines_card() : kLibrarySynthesiserCard);
        EXPECT_EQ(o.config_patches, (game / "default.cfg").string());
        expect_sample_then(Capture::read(capture.string()), true);
    }
}

TEST_F(RealSound, NoDeviceMeansNoSoundCard)
{
    // SDL chooses the device; the library's card and device lines play no
    // part (the last case plays, through SDL's disk driver).
    struct Case {
        const char *driver, *device, *library_lines;
        bool installed;
    } cases[] = {
        {"no-such-driver", "", "", false},
        {"alsa", "nosuchpcm", "", false},
        {"disk", "", "digi_card = ALSA\nalsa_device = nosuchpcm\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.device + " " + c.library_lines);
        audio_driver = c.driver;
        audio_device = c.device;
        keep_capture();
        player_config(capture_lines() + c.library_lines);
        Outcome o = run();
        EXPECT_EQ(o.installed, c.installed) << log();
        if (c.installed)
            expect_sample_then(Capture::read(capture.string()), true);
        else
            EXPECT_FALSE(o.fluid_loaded) << "no sound card, no soundfont loaded";
    }
}

TEST_F(RealSound, NoDeviceAtAllMeansNoSoundCard)
{
    // SDL left to choose, a sound system that knows no device, no sound
    // server and no OSS device beside them: SDL finds nothing, with our
    // patch set or without one.
    if (fs::exists("/dev/dsp")) GTEST_SKIP() << "this machine has an OSS device";
    audio_driver = "";
    std::ofstream(root / "asound.conf") << "# no devices\n";
    alsa_config = (root / "asound.conf").string();
    const Outcome o = run();
    EXPECT_FALSE(o.installed) << "with the patch set";
    EXPECT_FALSE(o.fluid_loaded) << "no sound card, no soundfont loaded";
    fs::remove(game / "default.cfg");
    EXPECT_FALSE(run().installed) << "without a patch set";
}

TEST_F(RealSound, ThePlayersOwnOptionsWin)
{
    // The player's synthesiser choice: no MIDI driver at all.
    player_config(capture_lines() + "midi_card = 0\n");
    Outcome o = run();
    ASSERT_TRUE(o.installed) << log();
    EXPECT_EQ(o.config_midi_card, "0");
    expect_sample_then(Capture::read(capture.string()), false);

    // The player's patch set, which has no instrument for program 1.
    keep_capture();
    std::ofstream(home / "mine.cfg") << "2 " << kPiano << "\n";
    player_config(capture_lines() + "patches = " + (home / "mine.cfg").string() + "\n");
    o = run();
    ASSERT_TRUE(o.installed) << log();
    EXPECT_EQ(o.config_midi_card, kLibrarySynthesiserCard) << "the player's patches keep it";
    EXPECT_EQ(o.config_patches, (home / "mine.cfg").string());
    expect_sample_then(Capture::read(capture.string()), false);
}

TEST_F(RealSound, TheGamesSelectSoundAndTitleSongPlay)
{
    player_config(capture_lines());
    Outcome o = run(&RealSound::game_child);
    ASSERT_TRUE(o.installed) << log();
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(o.config_midi_card, machines_card());
    Capture c = Capture::read(capture.string());
    // The capture starts when the sound is installed, part-way through the
    // loading: the select sound is its first sound, the song the next.
    const auto s = c.sounds(kSilent);
    ASSERT_GE(s.size(), 2u) << "the select sound and the song";
    const Capture::Stretch select = s[0], song = s[1];
    std::printf("capture %.2f s; the select sound %.2f-%.2f s, the song from %.2f s\n", c.seconds(),
                select.from, select.to, song.from);
    EXPECT_GT(c.peak(select.from, select.from + kGameSampleHeard), 1000) << "snd_vyber";
    EXPECT_LE(select.to - select.from, kGameSample + kMargin) << "snd_vyber is 0.22 s";
    EXPECT_GT(song.from - select.to, kLeastGap) << "silence between the sound and the song";
    ASSERT_GE(c.seconds() - song.from, kGameSongHeard) << "the capture is short";
    EXPECT_GT(c.peak(song.from + kMargin, song.from + kGameSongHeard - kMargin), 1000)
        << "songs[0]";
}
