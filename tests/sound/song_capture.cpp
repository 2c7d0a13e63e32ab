#include "song_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/allegro312.h"
#include "platform/fluid_midi_driver.h"
#include "platform/settings.h"

namespace fs = std::filesystem;

namespace song_capture {
namespace {
// After the player's end, the last notes' release and the reverb's tail.
constexpr double kTailSeconds = 1.5;

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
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
    MIDI* midi = load_midi(("ZENTROK.DAT#" + song).c_str());
    if (!midi) _exit(4);
    play_midi(midi, 0);
    // The player's own account of the song: its position counts up from 0
    // and turns negative at the end.
    const double give_up = now() + 600;
    while (midi_pos < 0 && now() < give_up) usleep(1000);
    while (midi_pos >= 0 && now() < give_up) usleep(10000);
    const bool finished = now() < give_up;
    const double tail = now() + kTailSeconds;
    while (now() < tail) usleep(10000);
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
    std::ifstream in(folder / "report");
    std::string line;
    std::getline(in, line);
    r.finished = line == "finished";
    while (std::getline(in, line)) r.problems.push_back(line);
    return r;
}

}  // namespace song_capture
