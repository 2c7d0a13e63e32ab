// The songs through each synthesiser of music_synth (the library's own, and
// FluidSynth with the General MIDI and the FM soundfonts), captured whole
// through the real drivers, all at once, each in a process of its own:
//  - no song silent or clipped, each as loud as the library's synthesiser
//    plays it (within 3 dB), and FluidSynth reporting nothing (no instrument
//    missing from its soundfont);
//  - a probe of drum strokes: every stroke heard, as long after the player
//    sent it as with the library's synthesiser (within 10 ms), the strokes'
//    spacing kept: the library's player keeps the timing;
//  - a FluidSynth driver that loses every third MIDI message fails the
//    probe (its songs can stay within the loudness checked).
// The captures are judged by where the sound was being written when the
// player sent each note, not by the wall clock: under load the sound device
// runs dry for moments and the capture drops them.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio_files.h"
#include "onsets.h"
#include "platform/internal/sound/music_synth.h"
#include "shell/catalogue_names.h"
#include "song_capture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr double kLevelDb = 3;     // from the library's synthesiser's loudness
constexpr double kTiming = 0.010;  // seconds from its timing
constexpr double kSilent = 100;    // root mean square of a song that is not heard
constexpr double kClipped = 1e-5;  // of the samples at full scale
constexpr double kEnd =
    0.3;  // seconds at the capture's end, 1.2 s after the song's, that are silent
constexpr double kSteady = 0.85;  // of the strokes as steady as the library's synthesiser's
constexpr int kProbeNote = 38;    // a snare, which every set of drums has
constexpr int kProbeStrokes = 40;
constexpr const char* kProbe = "probe.mid";
const std::string kDigmid = music_synth_name(MusicSynth::digmid);

// Every choice of music_synth.
std::vector<std::string> synths()
{
    std::vector<std::string> all;
    for (int s = 0; s < kMusicSynths; ++s) all.push_back(music_synth_name(MusicSynth(s)));
    return all;
}

struct Take {
    std::string song, synth;
    bool faulty = false;  // through the driver that loses messages
    fs::path folder;
    pid_t pid = 0;
};

pid_t start(const Take& t)
{
    const std::string program = t.faulty ? SONG_CAPTURE_FAULTY : SONG_CAPTURE;
    std::vector<std::string> args = {program, t.folder.string(), t.song, t.synth};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid
                                                                                           : -1;
}

struct Heard {
    Capture capture;
    song_capture::Report report;
    std::string log;
};

Heard heard(const Take& t)
{
    Heard h{Capture::read(song_capture::capture_file(t.folder).string()),
            song_capture::read_report(t.folder), ""};
    FILE* f = std::fopen((t.folder / "child.log").c_str(), "r");
    for (int c; f && (c = std::fgetc(f)) != EOF;) h.log += char(c);
    if (f) std::fclose(f);
    return h;
}

// The song's sound: from where the capture was being written as it started
// to where it was as the player ended it.
struct Loudness {
    double rms = 0, clipped = 0;
    double after = 0;  // root mean square of the capture's end, a while after the song ended
};
Loudness loudness(const Heard& h)
{
    Loudness l;
    if (h.report.clock.empty()) return l;
    const size_t from = size_t(std::max(0.0, h.report.written(0)) * Capture::kRate);
    const size_t to = std::min(
        h.capture.mono.size(),
        size_t(h.report.written(h.report.clock.back().song) * Capture::kRate));
    double sum = 0;
    size_t at_full_scale = 0;
    for (size_t i = from; i < to; ++i) {
        sum += h.capture.mono[i] * h.capture.mono[i];
        if (std::fabs(h.capture.mono[i]) >= 32767) ++at_full_scale;
    }
    if (to > from)
        l.rms = std::sqrt(sum / double(to - from)),
        l.clipped = double(at_full_scale) / double(to - from);
    const size_t end = h.capture.mono.size(),
                 last = end - std::min(end, size_t(kEnd * Capture::kRate));
    double tail = 0;
    for (size_t i = last; i < end; ++i) tail += h.capture.mono[i] * h.capture.mono[i];
    if (end > last) l.after = std::sqrt(tail / double(end - last));
    return l;
}

// What is wrong with a song through a synthesiser, against the library's.
std::vector<std::string> song_faults(const Heard& h, const Loudness& library)
{
    std::vector<std::string> faults;
    if (!h.report.finished) faults.push_back("the song did not play to its end");
    for (const std::string& p : h.report.problems) faults.push_back("reported: " + p);
    const Loudness l = loudness(h);
    if (l.rms < kSilent)
        faults.push_back("silent (root mean square " + std::to_string(l.rms) + ")");
    if (l.after > kSilent)
        faults.push_back("still sounding after the end (root mean square " +
                         std::to_string(l.after) + ")");
    if (l.clipped > kClipped)
        faults.push_back("clipped (" + std::to_string(l.clipped * 100) + " % of the samples)");
    const double db = 20 * std::log10(std::max(l.rms, 1e-9) / std::max(library.rms, 1e-9));
    if (std::fabs(db) > kLevelDb)
        faults.push_back("level " + std::to_string(db) + " dB from the library's");
    return faults;
}

double middle(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[v.size() / 2];
}

// What is wrong with the probe through a synthesiser, against the library's.
std::vector<std::string> probe_faults(const std::vector<double>& delays,
                                      const std::vector<double>& library)
{
    std::vector<std::string> faults;
    if (delays.size() != library.size()) return {"the player sent another number of strokes"};
    const size_t missing = size_t(
        std::count_if(delays.begin(), delays.end(), [](double d) { return std::isnan(d); }));
    if (missing) faults.push_back(std::to_string(missing) + " strokes not heard");
    std::vector<double> found, library_found;
    for (size_t i = 0; i < delays.size(); ++i)
        if (!std::isnan(delays[i]) && !std::isnan(library[i]))
            found.push_back(delays[i]), library_found.push_back(library[i]);
    const double late = middle(found) - middle(library_found);
    if (!(std::fabs(late) <= kTiming))
        faults.push_back("strokes " + std::to_string(late * 1000) + " ms later than the library's");
    size_t steady = 0;
    for (size_t i = 0; i < found.size(); ++i)
        if (std::fabs(found[i] - library_found[i] - late) <= kTiming) ++steady;
    if (double(steady) < kSteady * double(delays.size()))
        faults.push_back(std::to_string(steady) + " of " + std::to_string(delays.size()) +
                         " strokes as steady as the library's");
    return faults;
}

struct SongSynths : ::testing::Test {
    fs::path root;
    std::vector<Take> takes;

    void SetUp() override
    {
        char tmpl[] = "/tmp/zentrok-synths-XXXXXX";
        root = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        if (!HasFailure()) fs::remove_all(root);
    }

    void take(const std::string& song, const std::string& synth, bool faulty = false)
    {
        Take t{song, synth, faulty, {}, 0};
        t.folder = song_capture::make_folder(root, song + "_" + synth + (faulty ? "_faulty" : ""),
                                             fs::path(ZENTROK_DATA_DIR) / "default.cfg");
        if (song == kProbe)
            write_drum_probe_midi((t.folder / kProbe).string(), kProbeNote, kProbeStrokes);
        takes.push_back(t);
    }

    // All at once; then each take by song and synth.
    std::map<std::string, Heard> play()
    {
        for (Take& t : takes) t.pid = start(t);
        std::map<std::string, Heard> out;
        for (Take& t : takes) {
            int status = 0;
            if (t.pid > 0) waitpid(t.pid, &status, 0);
            const std::string name = t.song + "_" + t.synth + (t.faulty ? "_faulty" : "");
            out[name] = heard(t);
            EXPECT_TRUE(t.pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << name << ": status " << status << "; its log ("
                << (t.folder / "child.log").string() << "):\n"
                << out[name].log;
        }
        return out;
    }
};
}  // namespace

TEST_F(SongSynths, EverySongThroughEverySynthesiserAsLoudAndTheTimingKept)
{
    for (const char* song : kSongObjects)
        for (const std::string& synth : synths()) take(song, synth);
    for (const std::string& synth : synths()) take(kProbe, synth);
    auto heard = play();

    for (const char* song : kSongObjects) {
        const Loudness library = loudness(heard[std::string(song) + "_" + kDigmid]);
        for (const std::string& synth : synths()) {
            const Heard& h = heard[std::string(song) + "_" + synth];
            const Loudness l = loudness(h);
            std::printf(
                "%s through %s: %.1f s, root mean square %.0f (%+.1f dB), %.0f after the end, %zu "
                "at full scale, %zu reported\n",
                song, synth.c_str(), h.capture.seconds(), l.rms,
                20 * std::log10(std::max(l.rms, 1e-9) / std::max(library.rms, 1e-9)), l.after,
                size_t(l.clipped * double(h.capture.mono.size())), h.report.problems.size());
            for (const std::string& f : song_faults(h, library))
                ADD_FAILURE() << song << " through " << synth << ": " << f;
        }
    }
    const auto library = stroke_delays(heard[std::string(kProbe) + "_" + kDigmid].capture,
                                       heard[std::string(kProbe) + "_" + kDigmid].report);
    for (const std::string& synth : synths()) {
        const Heard& h = heard[std::string(kProbe) + "_" + synth];
        const auto delays = stroke_delays(h.capture, h.report);
        std::printf(
            "probe through %s: strokes sound %.1f ms after they were sent (the library's: %.1f "
            "ms)\n",
            synth.c_str(), 1000 * middle(delays), 1000 * middle(library));
        for (const std::string& f : probe_faults(delays, library))
            ADD_FAILURE() << "probe through " << synth << ": " << f;
    }
}

TEST_F(SongSynths, ADriverThatLosesMessagesFails)
{
    const std::string gm = music_synth_name(MusicSynth::gm);
    take(kProbe, kDigmid);
    take(kProbe, gm, true);
    auto heard = play();
    const Heard& library = heard[std::string(kProbe) + "_" + kDigmid];
    const Heard& faulty = heard[std::string(kProbe) + "_" + gm + "_faulty"];
    const auto found = probe_faults(stroke_delays(faulty.capture, faulty.report),
                                    stroke_delays(library.capture, library.report));
    for (const auto& f : found) std::printf("caught: %s\n", f.c_str());
    EXPECT_FALSE(found.empty()) << "the probe played through the faulty driver passed";
}
