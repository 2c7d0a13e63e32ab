// song_capture FOLDER SONG SYNTH [SOUNDFONT]: plays SONG (an object of
// ZENTROK.DAT, or a MIDI file of FOLDER when it has a dot) through SYNTH (a
// music_synth value; gm or fm with SOUNDFONT in place of the one the
// machine's choice gives) with the sound captured in FOLDER (song_capture.h), then writes
// its report there: the game's own sound set-up (install_sound,
// load_midi_patches, set_volume(255, 175)), then the song played once, from
// its start to where the library's player ends it. Built once with the real
// backend and once with a FluidSynth driver that loses MIDI messages, a
// fault the song tests must catch.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/allegro312.h"
#include "platform/sound/fluid_midi_driver.h"
#include "platform/sdl_sound/sdl_sound.h"
#include "platform/settings/registry.h"
#include "song_capture.h"

namespace fs = std::filesystem;
using song_capture::SentNote;

namespace {
// After the player's end, the last notes' release and the reverb's tail.
constexpr double kTailSeconds = 1.5;
constexpr size_t kMostNotes = 1 << 20;

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The notes the library's player starts, as it sends them (in the sound's
// callback, which ticks its timers), against the time the song was started,
// and where they sound in the capture: the start of the mix under way.
double song_start = 0;
std::vector<SentNote> sent;
constexpr double kRate = 44100;  // the home's sound_freq (song_capture.cpp)

void note_sent(int message, int note, int velocity)
{
    if ((message & 0xF0) == 0x90 && velocity > 0)
        sent.push_back(
            {now() - song_start, message & 0x0F, note, double(sdl_sound_mix_start()) / kRate});
}

int play(const fs::path& folder, const std::string& song, const std::string& synth,
         const std::string& soundfont)
{
    std::freopen((folder / "child.log").c_str(), "w", stderr);
    if (chdir(folder.c_str()) != 0) return 2;
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("ALLEGRO");
    song_capture::capture_sound_here(folder);
    settings_override(Setting::music_synth, synth);
    allegro_init();
    install_timer();
    std::string why;
    if (!soundfont.empty() &&
        !fluid_midi_open(synth == "fm" ? MusicSynth::fm : MusicSynth::gm, soundfont, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 5;
    }
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) return 3;
    load_midi_patches();
    set_volume(255, 175);
    const bool own_file = song.find('.') != std::string::npos;
    MIDI* midi = load_midi((own_file ? song : "ZENTROK.DAT#" + song).c_str());
    if (!midi) return 4;
    // How far the capture has got at each moment of the song: a sound
    // device that runs dry for a while drops what it would have played, so
    // the capture falls behind the song's time.
    std::ofstream clock(folder / "clock");
    sent.reserve(kMostNotes);  // never moved while the player adds to it
    const double start = song_start = now();
    midi_msg_callback = note_sent;
    play_midi(midi, 0);
    // The player's own account of the song: its position counts up from 0
    // and turns negative at the end.
    const double give_up = start + 600;
    bool started = false;
    while ((!started || midi_pos >= 0) && now() < give_up) {
        started = started || midi_pos >= 0;
        clock << now() - start << " " << fs::file_size(song_capture::capture_file(folder)) / 4
              << "\n";
        usleep(500);  // a small part of the driver's 23 ms period
    }
    const bool finished = started && now() < give_up;
    const double tail = now() + kTailSeconds;
    while (now() < tail) usleep(10000);
    clock.close();
    midi_msg_callback = nullptr;
    std::ofstream notes(folder / "notes");
    for (const SentNote& n : sent)
        notes << n.at << " " << n.channel << " " << n.pitch << " " << n.sounds_from << "\n";
    notes.close();
    std::ofstream report(folder / "report");
    report << (finished ? "finished" : "unfinished") << "\n";
    for (const std::string& p : fluid_midi_problems()) report << p << "\n";
    report.close();
    allegro_exit();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) return 2;
    return play(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "");
}
