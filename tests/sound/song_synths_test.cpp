// The songs through each synthesiser of music_synth (the library's own, and
// FluidSynth with the General MIDI and the FM soundfonts), captured whole
// through the real drivers, all at once, each in a process of its own:
//  - no song silent, no sample of either channel at full scale, each
//    channel as loud as the library's synthesiser plays it (within 2 dB),
//    the channels not out of phase (their correlation positive), and
//    FluidSynth reporting nothing (no instrument missing from its
//    soundfont); through FluidSynth with each soundfont the packages
//    install;
//  - a probe of drum strokes: every stroke heard, as long after the player
//    sent it as with the library's synthesiser (within 10 ms and what the
//    capture's clock leaves open), the strokes' spacing kept: the library's
//    player keeps the timing;
//  - a FluidSynth driver that loses every third MIDI message fails the
//    probe (its songs can stay within the loudness checked).
// The captures are judged by where the sound was being written when the
// player sent each note, not by the wall clock: under load the sound device
// runs dry for moments and the capture drops them. A failed run keeps each
// take's report and log, and two seconds of sound (excerpt.wav) where a
// fault was heard and in the library's take beside it; the captures go.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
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
constexpr double kLevelDb = 2;     // each channel from the library's synthesiser's loudness
constexpr double kTiming = 0.010;  // seconds from its timing, beside what the clock leaves open
constexpr double kSilent = 100;    // root mean square of a song that is not heard
constexpr double kEnd =
    0.3;  // seconds at the capture's end, 1.2 s after the song's, that are silent
constexpr double kSteady = 0.85;  // of the strokes as steady as the library's synthesiser's
constexpr double kJudged = 0.85;  // of the strokes the capture's clock must let be judged
constexpr double kExcerpt = 2;    // seconds of sound a failed run keeps
constexpr int kProbeNote = 38;    // a snare, which every set of drums has
constexpr int kProbeStrokes = 40;
constexpr const char* kProbe = "probe.mid";
const std::string kDigmid = music_synth_name(MusicSynth::digmid);

// A synthesiser of music_synth, with one of the soundfonts the packages
// install for it (none: the library's own).
struct Voice {
    std::string synth, soundfont;
    std::string name() const
    {
        return soundfont.empty() ? synth : synth + "_" + fs::path(soundfont).stem().string();
    }
};

// Every choice of music_synth, with each of its soundfonts.
std::vector<Voice> voices()
{
    std::vector<Voice> all;
    for (int s = 0; s < kMusicSynths; ++s) {
        const std::vector<std::string> fonts = music_synth_soundfonts(MusicSynth(s));
        if (fonts.empty()) all.push_back({music_synth_name(MusicSynth(s)), ""});
        for (const std::string& f : fonts) all.push_back({music_synth_name(MusicSynth(s)), f});
    }
    return all;
}

struct Take {
    std::string song;
    Voice voice;
    bool faulty = false;  // through the driver that loses messages
    fs::path folder;
    pid_t pid = 0;
    std::string name() const { return song + "_" + voice.name() + (faulty ? "_faulty" : ""); }
};

pid_t start(const Take& t)
{
    const std::string program = t.faulty ? SONG_CAPTURE_FAULTY : SONG_CAPTURE;
    std::vector<std::string> args = {program, t.folder.string(), t.song, t.voice.synth};
    if (!t.voice.soundfont.empty()) args.push_back(t.voice.soundfont);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid
                                                                                           : -1;
}

// The song's sound, each channel: from where the capture was being written
// as it started to where it was as the player ended it.
struct Channel {
    double rms = 0;
    size_t at_full_scale = 0;
    double first_full_scale = 0;  // seconds into the capture
};
struct Loudness {
    Channel left, right;
    double correlation = 0;   // of the two channels
    double after = 0;         // root mean square of the capture's end, a while after the song ended
    double from = 0, to = 0;  // seconds of the capture judged
};
Loudness loudness(const Capture& c, const song_capture::Report& report)
{
    Loudness l;
    if (report.clock.empty()) return l;
    const size_t from = size_t(std::max(0.0, report.written(0)) * Capture::kRate);
    const size_t to = std::min(c.left.size(),
                               size_t(report.written(report.clock.back().song) * Capture::kRate));
    l.from = double(from) / Capture::kRate, l.to = double(to) / Capture::kRate;
    double left = 0, right = 0, both = 0;
    const auto count = [](Channel& ch, double v, size_t i) {
        if (std::fabs(v) < Capture::kFullScale) return;
        if (!ch.at_full_scale++) ch.first_full_scale = double(i) / Capture::kRate;
    };
    for (size_t i = from; i < to; ++i) {
        const double a = c.left[i], b = c.right[i];
        left += a * a, right += b * b, both += a * b;
        count(l.left, a, i);
        count(l.right, b, i);
    }
    if (to > from) {
        l.left.rms = std::sqrt(left / double(to - from));
        l.right.rms = std::sqrt(right / double(to - from));
        l.correlation = both / std::max(std::sqrt(left * right), 1e-9);
    }
    const size_t end = c.mono.size(), last = end - std::min(end, size_t(kEnd * Capture::kRate));
    double tail = 0;
    for (size_t i = last; i < end; ++i) tail += c.mono[i] * c.mono[i];
    if (end > last) l.after = std::sqrt(tail / double(end - last));
    return l;
}

double db(double level, double library)
{
    return 20 * std::log10(std::max(level, 1e-9) / std::max(library, 1e-9));
}

// What is wrong with a song through a synthesiser, against the library's
// (itself judged on all but its level).
std::vector<std::string> song_faults(const song_capture::Report& report, const Loudness& l,
                                     const Loudness& library)
{
    std::vector<std::string> faults;
    if (!report.finished) faults.push_back("the song did not play to its end");
    for (const std::string& p : report.problems) faults.push_back("reported: " + p);
    if (l.after > kSilent)
        faults.push_back("still sounding after the end (root mean square " +
                         std::to_string(l.after) + ")");
    if (!(l.correlation > 0))
        faults.push_back("the channels out of phase (correlation " + std::to_string(l.correlation) +
                         ")");
    const std::pair<const char*, const Channel*> channels[] = {{"left", &l.left},
                                                               {"right", &l.right}};
    for (const auto& [side, ch] : channels) {
        const Channel& lib = side == std::string("left") ? library.left : library.right;
        if (ch->rms < kSilent)
            faults.push_back(std::string(side) + " silent (root mean square " +
                             std::to_string(ch->rms) + ")");
        if (ch->at_full_scale)
            faults.push_back(std::string(side) + ": " + std::to_string(ch->at_full_scale) +
                             " samples at full scale, the first at " +
                             std::to_string(ch->first_full_scale) + " s");
        if (std::fabs(db(ch->rms, lib.rms)) > kLevelDb)
            faults.push_back(std::string(side) + " level " + std::to_string(db(ch->rms, lib.rms)) +
                             " dB from the library's");
    }
    return faults;
}

double middle(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[v.size() / 2];
}

// What is wrong with the probe through a synthesiser, against the library's;
// `first` is set to the first stroke found wrong.
std::vector<std::string> probe_faults(const std::vector<StrokeTiming>& strokes,
                                      const std::vector<StrokeTiming>& library,
                                      size_t* first = nullptr)
{
    std::vector<std::string> faults;
    if (strokes.size() != library.size()) return {"the player sent another number of strokes"};
    size_t wrong = strokes.size();
    const auto mark = [&](size_t i) { wrong = std::min(wrong, i); };
    size_t missing = 0, judged = 0;
    std::vector<double> found, library_found;
    std::vector<size_t> at;
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (!strokes[i].judged() || !library[i].judged()) continue;
        ++judged;
        if (!strokes[i].heard()) ++missing, mark(i);
        if (strokes[i].heard() && library[i].heard())
            found.push_back(strokes[i].delay), library_found.push_back(library[i].delay),
                at.push_back(i);
    }
    if (double(judged) < kJudged * double(strokes.size()))
        faults.push_back("the capture's clock leaves only " + std::to_string(judged) + " of " +
                         std::to_string(strokes.size()) + " strokes to be judged");
    if (missing) faults.push_back(std::to_string(missing) + " strokes not heard");
    const double late = middle(found) - middle(library_found);
    if (!(std::fabs(late) <= kTiming))
        faults.push_back("strokes " + std::to_string(late * 1000) + " ms later than the library's");
    size_t steady = 0;
    for (size_t k = 0; k < found.size(); ++k) {
        const size_t i = at[k];
        // How far the clock lets either stroke's delay be off.
        const double open = strokes[i].within + library[i].within;
        if (std::fabs(found[k] - library_found[k] - late) <= kTiming + open)
            ++steady;
        else
            mark(i);
    }
    if (double(steady) < kSteady * double(judged))
        faults.push_back(std::to_string(steady) + " of " + std::to_string(judged) +
                         " strokes as steady as the library's");
    if (first) *first = wrong;
    return faults;
}

// What a take left: its report and log; its capture only while needed.
struct Heard {
    Take take;
    song_capture::Report report;
    Loudness loud;
    std::string log;
    std::optional<Capture> capture;  // the probe's

    // Keeps kExcerpt seconds of the sound around `at` (seconds into the capture).
    void keep_excerpt(double at) const
    {
        const Capture c = capture ? *capture
                                  : Capture::read(song_capture::capture_file(take.folder).string());
        c.save_wav((take.folder / "excerpt.wav").string(), at - kExcerpt / 2, at + kExcerpt / 2);
    }
};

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
        if (!HasFailure()) {
            fs::remove_all(root);
            return;
        }
        // What the failure needs to be read again, not the captures.
        for (const Take& t : takes) {
            for (const char* big : {"capture.raw", "ZENTROK.DAT", "default.cfg"})
                fs::remove(t.folder / big);
            // The clock and the notes only where a stroke was wrong.
            if (t.song != kProbe || !fs::exists(t.folder / "excerpt.wav"))
                for (const char* kept : {"clock", "notes"}) fs::remove(t.folder / kept);
        }
        std::printf("kept in %s: each take's report and log, and an excerpt.wav beside a fault\n",
                    root.c_str());
    }

    void take(const std::string& song, const Voice& voice, bool faulty = false)
    {
        Take t{song, voice, faulty, {}, 0};
        t.folder = song_capture::make_folder(root, t.name(),
                                             fs::path(ZENTROK_DATA_DIR) / "default.cfg");
        if (song == kProbe)
            write_drum_probe_midi((t.folder / kProbe).string(), kProbeNote, kProbeStrokes);
        takes.push_back(t);
    }

    // All at once; then each take by its name.
    std::map<std::string, Heard> play()
    {
        for (const Take& t : takes)
            if (!t.voice.soundfont.empty() && !fs::exists(t.voice.soundfont))
                ADD_FAILURE() << t.voice.soundfont
                              << " is not installed (scripts/install-deps.sh test)";
        for (Take& t : takes) t.pid = start(t);
        std::map<std::string, Heard> out;
        for (Take& t : takes) {
            int status = 0;
            if (t.pid > 0) waitpid(t.pid, &status, 0);
            Heard& h = out[t.name()];
            h.take = t;
            h.report = song_capture::read_report(t.folder);
            FILE* f = std::fopen((t.folder / "child.log").c_str(), "r");
            for (int c; f && (c = std::fgetc(f)) != EOF;) h.log += char(c);
            if (f) std::fclose(f);
            {
                Capture c = Capture::read(song_capture::capture_file(t.folder).string());
                h.loud = loudness(c, h.report);
                if (t.song == kProbe) h.capture = std::move(c);
            }
            EXPECT_TRUE(t.pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << t.name() << ": status " << status << "; its log ("
                << (t.folder / "child.log").string() << "):\n"
                << h.log;
        }
        return out;
    }
};

std::vector<StrokeTiming> strokes(const Heard& h) { return stroke_timings(*h.capture, h.report); }
}  // namespace

TEST_F(SongSynths, EverySongThroughEverySynthesiserAsLoudAndTheTimingKept)
{
    const std::vector<Voice> all = voices();
    for (const char* song : kSongObjects)
        for (const Voice& v : all) take(song, v);
    for (const Voice& v : all) take(kProbe, v);
    auto heard = play();

    for (const char* song : kSongObjects) {
        const Heard& library = heard[std::string(song) + "_" + kDigmid];
        for (const Voice& v : all) {
            const Heard& h = heard[std::string(song) + "_" + v.name()];
            const Loudness& l = h.loud;
            std::printf(
                "%s through %s: %.1f s, left %.0f (%+.1f dB), right %.0f (%+.1f dB), "
                "correlation %+.2f, %zu/%zu at full scale, %.0f after the end, %zu reported\n",
                song, v.name().c_str(), l.to - l.from, l.left.rms,
                db(l.left.rms, library.loud.left.rms), l.right.rms,
                db(l.right.rms, library.loud.right.rms), l.correlation, l.left.at_full_scale,
                l.right.at_full_scale, l.after, h.report.problems.size());
            const auto faults = song_faults(h.report, l, library.loud);
            for (const std::string& f : faults)
                ADD_FAILURE() << song << " through " << v.name() << ": " << f;
            if (faults.empty()) continue;
            // Where it was heard: its first sample at full scale, or the
            // song's middle; and the library's sound of the same moment.
            const double full = std::min(l.left.at_full_scale ? l.left.first_full_scale : 1e9,
                                         l.right.at_full_scale ? l.right.first_full_scale : 1e9);
            const double at = full < 1e9 ? full : (l.from + l.to) / 2;
            h.keep_excerpt(at);
            if (&h != &library) library.keep_excerpt(at - l.from + library.loud.from);
        }
    }
    const Heard& library = heard[std::string(kProbe) + "_" + kDigmid];
    const auto library_strokes = strokes(library);
    for (const Voice& v : all) {
        const Heard& h = heard[std::string(kProbe) + "_" + v.name()];
        const auto found = strokes(h);
        std::vector<double> delays, library_delays, open;
        for (size_t i = 0; i < found.size(); ++i) delays.push_back(found[i].delay);
        for (const StrokeTiming& t : library_strokes) library_delays.push_back(t.delay);
        for (const StrokeTiming& t : found) open.push_back(t.within);
        std::printf(
            "probe through %s: strokes sound %.1f ms after they were sent (the library's: %.1f "
            "ms), the clock open by %.1f ms\n",
            v.name().c_str(), 1000 * middle(delays), 1000 * middle(library_delays),
            1000 * middle(open));
        size_t first = 0;
        const auto faults = probe_faults(found, library_strokes, &first);
        for (const std::string& f : faults)
            ADD_FAILURE() << "probe through " << v.name() << ": " << f;
        if (faults.empty() || first >= h.report.notes.size()) continue;
        h.keep_excerpt(h.report.written(h.report.notes[first].at));
        library.keep_excerpt(library.report.written(library.report.notes[first].at));
    }
}

TEST_F(SongSynths, ADriverThatLosesMessagesFails)
{
    const Voice gm{music_synth_name(MusicSynth::gm), music_synth_soundfonts(MusicSynth::gm).back()};
    take(kProbe, {kDigmid, ""});
    take(kProbe, gm, true);
    auto heard = play();
    const Heard& library = heard[std::string(kProbe) + "_" + kDigmid];
    const Heard& faulty = heard[std::string(kProbe) + "_" + gm.name() + "_faulty"];
    const auto found = probe_faults(strokes(faulty), strokes(library));
    for (const auto& f : found) std::printf("caught: %s\n", f.c_str());
    EXPECT_FALSE(found.empty()) << "the probe played through the faulty driver passed";
}
