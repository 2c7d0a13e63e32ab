// Start-up to the first picture of the title menu, and the peak resident
// memory by then, of the game's own start-up code on the real drivers, with
// each synthesiser of music_synth (the library's with the patch set the
// build makes, the songs' patches only; FluidSynth with the General MIDI and
// the FM soundfonts), the library's with every patch of freepats, and with
// no sound card. Each run is a fresh process with a
// copy of the data folder and a home folder whose library configuration
// sends the sound to a file. Runs under a display:
//   xvfb-run -a build/bench/startup_bench [RUNS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/allegro312.h"
#include "platform/screen_tag.h"
#include "platform/settings/registry.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {
struct RUN {
    double ms;
    double peak_mb;
};

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool screen_shows_something()
{
    const BITMAP* s = screen;
    if (!s || s->w != 320) return false;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (s->line[y][x]) return true;
    return false;
}

// In the child: the game's start-up and title menu; a watcher reports the
// moment the menu's first picture is in the screen bitmap, and the peak
// memory by then, and ends the process.
[[noreturn]] void child(const fs::path& folder, const std::string& synth, double started,
                        int report)
{
    settings_override(Setting::music_synth, synth);
    if (chdir((folder / "data").c_str()) != 0) _exit(2);
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("ALLEGRO");
    std::freopen("/dev/null", "w", stdout);
    std::thread watcher([&] {
        for (;;) {
            if (current_screen() == Screen::title_menu && screen_shows_something()) {
                rusage u{};
                getrusage(RUSAGE_SELF, &u);
                const RUN r{(seconds_now() - started) * 1000, double(u.ru_maxrss) / 1024};
                if (write(report, &r, sizeof r) != sizeof r) _exit(4);
                _exit(0);
            }
            usleep(100);
        }
    });
    init_game();
    if (!load_failed) title_menu();
    _exit(3);
}

RUN run_once(const fs::path& folder, const std::string& synth)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) std::exit(1);
    std::fflush(stdout);
    const double started = seconds_now();
    const pid_t pid = fork();
    if (pid == 0) child(folder, synth, started, pipe_ends[1]);
    close(pipe_ends[1]);
    RUN r{-1, -1};
    if (read(pipe_ends[0], &r, sizeof r) != sizeof r) std::fprintf(stderr, "a run failed\n");
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

// A folder holding a copy of the data folder with the given patch set, and a
// home folder with the library's configuration.
fs::path make_folder(const std::string& name, const std::string& patch_set,
                     const std::string& sound)
{
    const fs::path folder = fs::temp_directory_path() / ("zentrok-startup-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::create_directories(folder / "home");
    for (const char* f : {"ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT"})
        fs::copy_file(fs::path(ZENTROK_DATA_DIR) / f, folder / "data" / f);
    fs::copy_file(patch_set, folder / "data" / "default.cfg");
    std::ofstream(folder / "home" / ".allegrorc") << "[sound]\n" << sound;
    return folder;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const fs::path every = fs::temp_directory_path() / "zentrok-startup-every.cfg";
    const std::string make_every = std::string("'") + ZENTROK_PATCHES_TOOL + "' '" + FREEPATS_CFG +
                                   "' '" + every.string() + "'";
    if (std::system(make_every.c_str()) != 0) return 1;

    const fs::path capture = fs::temp_directory_path() / "zentrok-startup-capture.raw";
    const std::string to_file = "alsa_device = file:FILE=" + capture.string() +
                                ",FORMAT=raw\nalsa_fragsize = 441\n";
    struct CASE {
        const char* name;
        std::string patch_set, sound, synth;
    };
    const std::string songs_patches = std::string(ZENTROK_DATA_DIR) + "/default.cfg";
    const std::vector<CASE> cases = {
        {"digmid, the songs' patches (default.cfg)", songs_patches, to_file, "digmid"},
        {"gm (FluidSynth, General MIDI)", songs_patches, to_file, "gm"},
        {"fm (FluidSynth, OPL3 FM)", songs_patches, to_file, "fm"},
        {"digmid, every freepats patch", every.string(), to_file, "digmid"},
        {"no sound card", songs_patches, "digi_card = ALSA\nalsa_device = nosuchpcm\n", "gm"},
    };
    std::printf("Start-up to the first title menu picture, %d runs each, in turn\n", runs);
    std::printf("%-42s %9s %9s %9s %12s\n", "case", "median ms", "lowest", "highest",
                "peak RSS MB");
    std::vector<fs::path> folders;
    for (size_t c = 0; c < cases.size(); ++c)
        folders.push_back(make_folder(std::to_string(c), cases[c].patch_set, cases[c].sound));
    std::vector<std::vector<double>> ms(cases.size()), mb(cases.size());
    for (int i = 0; i < runs; ++i)
        for (size_t c = 0; c < cases.size(); ++c) {
            const RUN r = run_once(folders[c], cases[c].synth);
            if (r.ms < 0) continue;
            ms[c].push_back(r.ms);
            mb[c].push_back(r.peak_mb);
        }
    for (size_t c = 0; c < cases.size(); ++c) {
        fs::remove_all(folders[c]);
        if (ms[c].empty()) {
            std::printf("%-42s failed\n", cases[c].name);
            continue;
        }
        std::printf("%-42s %9.1f %9.1f %9.1f %12.1f\n", cases[c].name, median(ms[c]),
                    *std::min_element(ms[c].begin(), ms[c].end()),
                    *std::max_element(ms[c].begin(), ms[c].end()), median(mb[c]));
    }
    fs::remove(every);
    fs::remove(capture);
    return 0;
}
