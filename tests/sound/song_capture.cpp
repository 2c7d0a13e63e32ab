#include "song_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <fstream>

#include "platform/allegro312.h"
#include "platform/fluid_midi_driver.h"
#include "platform/settings.h"

namespace fs = std::filesystem;

namespace song_capture {
namespace {
constexpr int kCaptureRate = 44100;
constexpr size_t kMostNotes = 1 << 20;
constexpr double kClockWindow = 0.05;  // seconds: five of the sound driver's writes
// After the player's end, the last notes' release and the reverb's tail.
constexpr double kTailSeconds = 1.5;

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The notes the library's player starts, as it sends them (its timer
// thread), against the time the song was started.
double song_start = 0;
std::vector<SentNote> sent;

void note_sent(int message, int note, int velocity)
{
    if ((message & 0xF0) == 0x90 && velocity > 0)
        sent.push_back({now() - song_start, message & 0x0F, note});
}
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

void play(const fs::path& folder, const std::string& song, const std::string& synth)
{
    std::freopen((folder / "child.log").c_str(), "w", stderr);
    if (chdir(folder.c_str()) != 0) _exit(2);
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("ALLEGRO");
    settings_override("music_synth", synth);
    allegro_init();
    install_timer();
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) _exit(3);
    load_midi_patches();
    set_volume(255, 175);
    MIDI* midi = load_midi(song.find('.') != std::string::npos ? song.c_str() : ("ZENTROK.DAT#" + song).c_str());
    if (!midi) _exit(4);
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
        clock << now() - start << " " << fs::file_size(capture_file(folder)) / 4 << "\n";
        usleep(2000);
    }
    const bool finished = now() < give_up;
    const double tail = now() + kTailSeconds;
    while (now() < tail) usleep(10000);
    clock.close();
    midi_msg_callback = nullptr;
    std::ofstream notes(folder / "notes");
    for (const SentNote& n : sent) notes << n.at << " " << n.channel << " " << n.pitch << "\n";
    notes.close();
    std::ofstream report(folder / "report");
    report << (finished ? "finished" : "unfinished") << "\n";
    for (const std::string& p : fluid_midi_problems()) report << p << "\n";
    report.close();
    allegro_exit();
    _exit(0);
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
