// The export program as a player runs it, with no desktop: `zentrok
// --export` and `zentrok --verify` on games recorded by the real program
// (the replay fixtures), the GIF read back and every frame compared with the
// picture the harness shows for that frame, played here in-process.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game_replay.h"
#include "gif_frames.h"
#include "harness.h"
#include "platform/console.h"
#include "platform/replay/replay_session.h"
#include "rules/colour.h"
#include "rules/timing.h"
#include "run_program.h"
#include "video_probe.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {
const double kFrameCs = 100.0 * kGameFrameTicks * kTickPitTicks / kPitHz;  // 2.682

std::string fixture(const std::string& name)
{
    return std::string(ZENTROK_SOURCE_DIR) + "/tests/game/replays/" + name + ".zkr";
}

REPLAY read_fixture(const std::string& name)
{
    REPLAY r;
    EXPECT_EQ(replay_read_file(fixture(name), r), "");
    return r;
}

ProgramRun zentrok(std::vector<std::string> args, long file_size_limit = 0)
{
    args.insert(args.begin(), {ZENTROK_BINARY, "--data", ZENTROK_DATA_DIR});
    return run_program(args, file_size_limit);
}

// What the harness shows in each frame of a played-back game.
struct Shown {
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<std::array<RGB, 256>> palettes;
};

Shown harness_frames(const REPLAY& r)
{
    Shown shown;
    replay_play(r, false);
    try {
        harness::record_game([&](int) {
            std::vector<uint8_t> p(size_t(screen->w) * screen->h);
            for (int y = 0; y < screen->h; ++y)
                std::copy(screen->line[y], screen->line[y] + screen->w, &p[size_t(y) * screen->w]);
            shown.pixels.push_back(std::move(p));
            std::array<RGB, 256> pal{};
            get_palette(pal.data());
            shown.palettes.push_back(pal);
        });
    } catch (const PlaybackOver&) {}
    harness::reset();
    return shown;
}

// The loudness of a played-back game's effects in windows of kWindow
// seconds from its first frame, each effect's own samples (their size, not
// their sign) laid where the game played it and at the rate it asked for.
constexpr double kWindow = 0.002;
std::vector<double> effects_envelope(const REPLAY& r, size_t windows)
{
    std::vector<double> out(windows, 0.0);
    replay_play(r, false);
    harness::GameRecord game;
    try {
        game = harness::record_game();
    } catch (const PlaybackOver&) {}
    const long start = game.frames.empty() ? 0 : game.frames[0].time;
    for (const harness::SoundEvent& e : harness::sounds) {
        const SAMPLE* s = e.sample;
        const double rate = double(s->freq) * std::max(e.freq, 1) / 1000.0;
        const double at = std::max(0.0, double(e.time - start) / kTickHz);
        for (unsigned long i = 0; i < s->len; ++i) {
            const size_t w = size_t((at + double(i) / rate) / kWindow);
            if (w >= windows) break;
            const double x = s->bits == 8
                                 ? (static_cast<const uint8_t*>(s->data)[i] - 128) / 128.0
                                 : (static_cast<const uint16_t*>(s->data)[i] - 32768) / 32768.0;
            out[w] += std::fabs(x) * e.vol / 255.0 / (kWindow * rate);
        }
    }
    harness::reset();
    return out;
}

std::vector<double> envelope(const std::vector<float>& x, int rate)
{
    const size_t per = size_t(kWindow * rate);
    std::vector<double> out(x.size() / per, 0.0);
    for (size_t i = 0; i < out.size() * per; ++i) out[i / per] += std::fabs(x[i]) / double(per);
    return out;
}

// The shift of b against a (in windows, within +-most) where they agree best.
long best_lag(const std::vector<double>& a, const std::vector<double>& b, long most)
{
    long best = 0;
    double best_score = -1;
    for (long lag = -most; lag <= most; ++lag) {
        double score = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j >= 0 && j < long(b.size())) score += a[i] * b[size_t(j)];
        }
        if (score > best_score) best_score = score, best = lag;
    }
    return best;
}

uint32_t rgb(const RGB& c)
{
    return uint32_t(widen_6_to_8(c.r)) << 16 | uint32_t(widen_6_to_8(c.g)) << 8 |
           uint32_t(widen_6_to_8(c.b));
}

struct TempDir {
    fs::path path;
    TempDir()
    {
        char name[] = "/tmp/zentrok-export-test-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

void write_replay(const fs::path& p, const REPLAY& r)
{
    const std::vector<uint8_t> bytes = replay_encode(r);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class Export : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Once for the three suites of this program: the resources stay.
        static bool loaded = false;
        if (std::exchange(loaded, true)) return;
        harness::reset();
        harness::start_graphics();
        ASSERT_EQ(chdir(ZENTROK_DATA_DIR), 0);
        static std::string log;
        console_capture(&log);
        load_resources();
        ASSERT_FALSE(load_failed);
    }
    void SetUp() override { harness::reset(); }
    TempDir dir;
};

struct ClipCase {
    const char* name;
    const char* replay;
    int scale;
    const char* from;  // nullptr: not given
    const char* to;
};

class ExportClip : public Export, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ExportClip, EveryFrameAsTheHarnessShowsItAtTheGamesPace)
{
    const ClipCase& c = GetParam();
    const REPLAY r = read_fixture(c.replay);
    const std::string gif = (dir.path / "clip.gif").string();
    std::vector<std::string> args = {"--export", fixture(c.replay), gif, "--export-scale",
                                     std::to_string(c.scale)};
    if (c.from) args.insert(args.end(), {"--from", c.from});
    if (c.to) args.insert(args.end(), {"--to", c.to});
    const ProgramRun run = zentrok(args);
    ASSERT_EQ(run.status, 0) << run.output;

    const Shown shown = harness_frames(r);
    ASSERT_EQ(shown.pixels.size(), r.inputs.size());
    // The frames whose time falls in [from, to).
    const double from_cs = c.from ? 100.0 * std::atof(c.from) : 0.0;
    const double to_cs = c.to ? 100.0 * std::atof(c.to) : 1e12;
    size_t first = 0, end = 0;
    for (size_t f = 0; f < shown.pixels.size(); ++f) {
        const double at = double(f) * kFrameCs;
        if (at < from_cs - 1e-6) first = f + 1;
        if (at < to_cs - 1e-6) end = f + 1;
    }

    const int w = 320 * c.scale, h = 200 * c.scale;
    long differing_frames = 0;
    std::string first_difference;
    const GifFrames read = read_gif_frames(gif, [&](size_t i, const std::vector<uint32_t>& px) {
        const size_t f = first + i;
        if (f >= shown.pixels.size()) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t index = shown.pixels[f][size_t(y / c.scale) * 320 + x / c.scale];
                if (px[size_t(y) * w + x] == rgb(shown.palettes[f][index])) continue;
                if (differing_frames++ == 0)
                    first_difference = "frame " + std::to_string(f) + " at (" + std::to_string(x) +
                                       ", " + std::to_string(y) + ")";
                y = h;
                break;
            }
    });
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.version, "GIF89a");
    EXPECT_EQ(read.width, w);
    EXPECT_EQ(read.height, h);
    EXPECT_FALSE(read.loops) << "the clip plays once";
    ASSERT_EQ(read.frames.size(), end - first);
    EXPECT_EQ(differing_frames, 0) << "first: " << first_difference;

    // Delays of 2 and 3 cs whose running total never strays half a
    // centisecond from the game's time, and frames that store less than
    // the whole picture once it stands still somewhere.
    long total = 0, partial = 0;
    for (size_t i = 0; i < read.frames.size(); ++i) {
        const GifFrames::Frame& fr = read.frames[i];
        total += fr.delay_cs;
        ASSERT_NEAR(double(total), double(i + 1) * kFrameCs, 0.5 + 1e-9) << "frame " << i;
        EXPECT_EQ(fr.disposal, DISPOSE_DO_NOT);
        if (fr.width * fr.height < w * h) ++partial;
    }
    EXPECT_NEAR(double(total) / double(read.frames.size()), kFrameCs, 0.005);
    EXPECT_GT(partial, long(read.frames.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Clips, ExportClip,
                         ::testing::Values(ClipCase{"whole", "sweep_and_fire", 1, nullptr, nullptr},
                                           ClipCase{"cut", "immortal", 2, "1.5", "4"},
                                           ClipCase{"from", "song_changes", 1, "2", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Export, VerifyTellsAGameThatComesToItsRecordFromOneThatDoesNot)
{
    struct Case {
        const char* what;
        void (*edit)(REPLAY&);
        int status;
    };
    const Case cases[] = {
        {"as recorded", [](REPLAY&) {}, 0},
        {"score changed", [](REPLAY& r) { r.score += 1; }, 3},
        {"lives changed", [](REPLAY& r) { r.lives -= 1; }, 3},
        {"ratio changed", [](REPLAY& r) { r.ratio += 5; }, 3},
        {"frames cut", [](REPLAY& r) { r.inputs.resize(r.inputs.size() - 40); }, 3},
    };
    const REPLAY recorded = read_fixture("left_corner");
    for (const Case& c : cases) {
        REPLAY r = recorded;
        r.hashes.clear();
        c.edit(r);
        const fs::path copy = dir.path / "copy.zkr";
        write_replay(copy, r);
        const ProgramRun run = zentrok({"--verify", copy.string()});
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        if (c.status == 0) {
            EXPECT_NE(run.output.find(std::to_string(recorded.inputs.size()) + " frames, score " +
                                      std::to_string(recorded.score)),
                      std::string::npos)
                << run.output;
        }
    }
    const fs::path junk = dir.path / "junk.zkr";
    std::ofstream(junk) << "not a replay";
    EXPECT_EQ(zentrok({"--verify", junk.string()}).status, 2);
}

TEST_F(Export, AFailedWriteLeavesNoPartOfTheClip)
{
    const fs::path old = dir.path / "old.gif";
    std::ofstream(old) << "the old clip";
    fs::create_directory(dir.path / "folder.gif");
    struct Case {
        const char* what;
        fs::path target;
        long size_limit;
    };
    const Case cases[] = {
        {"a folder that is not there", dir.path / "none" / "clip.gif", 0},
        {"a folder in the way", dir.path / "folder.gif", 0},
        {"the disk full half way (a file size limit)", old, 30000},
        {"no kind of file by that name", dir.path / "clip.avi", 0},
    };
    for (const Case& c : cases) {
        const ProgramRun run = zentrok({"--export", fixture("sweep_and_fire"), c.target.string()},
                                       c.size_limit);
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_NE(run.output.find(c.target.filename().string()), std::string::npos)
            << c.what << ": the message names the file\n"
            << run.output;
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder.gif", "old.gif"})) << c.what;
        std::ifstream in(old);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "the old clip") << c.what;
    }
}

// Damaged recordings that still read as replays (the checksum made anew)
// and bytes flipped at random: neither program may crash or hang on them.
TEST_F(Export, FuzzedReplaysNeverCrashVerifyOrExport)
{
    const REPLAY recorded = read_fixture("song_changes");
    std::mt19937 rng(35);
    const std::vector<uint8_t> bytes = replay_encode(recorded);
    for (int i = 0; i < 8; ++i) {
        REPLAY r = recorded;
        for (uint8_t& b : r.inputs)
            if (rng() % 16 == 0) b = uint8_t(rng());
        if (i % 2) r.random_state[rng() % r.random_state.size()] ^= uint8_t(1 + rng() % 255);
        if (i % 3 == 0) r.random_state.resize(rng() % r.random_state.size());
        const fs::path mutated = dir.path / "mutated.zkr";
        write_replay(mutated, r);
        std::vector<uint8_t> flipped = bytes;
        for (int n = 0; n < 4; ++n) flipped[rng() % flipped.size()] ^= uint8_t(1 << (rng() % 8));
        const fs::path raw = dir.path / "flipped.zkr";
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(flipped.data()), std::streamsize(flipped.size()));
        for (const fs::path& p : {mutated, raw}) {
            const ProgramRun verify = zentrok({"--verify", p.string()});
            EXPECT_TRUE(verify.status == 0 || verify.status == 2 || verify.status == 3)
                << i << ": " << verify.status << "\n"
                << verify.output;
            const ProgramRun gif = zentrok({"--export", p.string(), (dir.path / "f.gif").string()});
            EXPECT_TRUE(gif.status == 0 || gif.status == 2) << i << ": " << gif.output;
        }
    }
}
}  // namespace

namespace {
struct VideoCase {
    const char* kind;
    const char* video_codec;
    const char* audio_codec;
};
class ExportVideo : public Export, public ::testing::WithParamInterface<VideoCase> {};

// The picture and the sound of a game, each lasting as long as its frames,
// the sound heard where the game played its first effect (the start of the
// game: the music is left out, so that the effects stand alone).
TEST_P(ExportVideo, OneVideoAndOneSoundStreamAsLongAsTheGame)
{
    const VideoCase& c = GetParam();
    const REPLAY r = read_fixture("sweep_and_fire");
    const std::string path = (dir.path / (std::string("game.") + c.kind)).string();
    const ProgramRun run = zentrok(
        {"--nomusic", "--export", fixture("sweep_and_fire"), path, "--export-scale", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    const VideoProbe v = probe_video(path);
    ASSERT_EQ(v.error, "");
    ASSERT_EQ(v.streams.size(), 2u);
    const double seconds = double(r.inputs.size()) * kFrameCs / 100.0;
    for (const VideoProbe::Stream& s : v.streams) {
        EXPECT_EQ(s.codec, s.video ? c.video_codec : c.audio_codec);
        // A frame's slack: a container may keep whole milliseconds, and the
        // sound ends on a whole encoder frame (at most 1024 samples, 21 ms).
        EXPECT_NEAR(s.seconds, seconds, kFrameCs / 100.0) << s.codec;
    }
    const VideoProbe::Stream& video = v.streams[0].video ? v.streams[0] : v.streams[1];
    EXPECT_EQ(video.packets, long(r.inputs.size()));
    EXPECT_EQ(video.width, 640);
    EXPECT_EQ(video.height, 400);
    ASSERT_GT(v.sample_rate, 0);
    EXPECT_NEAR(double(v.sound.size()) / v.sample_rate, seconds, 0.025);
    // Heard from the start (the game's start sound), and not clipped silent.
    size_t onset = 0;
    while (onset < v.sound.size() && std::fabs(v.sound[onset]) < 0.02f) ++onset;
    EXPECT_LT(double(onset) / v.sample_rate, 0.030) << "the start sound is late or missing";

    // In sync: the sound's loudness follows the effects' as the game
    // played them, shifted by no more than a few milliseconds (a frame late
    // would be 27).
    const std::vector<double> heard = envelope(v.sound, v.sample_rate);
    const std::vector<double> played = effects_envelope(r, heard.size());
    const long lag = best_lag(played, heard, long(0.1 / kWindow));
    EXPECT_LE(std::abs(lag) * kWindow, 0.006)
        << "the sound is " << lag * kWindow * 1000 << " ms after the pictures";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportVideo,
                         ::testing::Values(VideoCase{"webm", "vp9", "opus"},
                                           VideoCase{"mp4", "h264", "aac"}),
                         [](const auto& info) { return std::string(info.param.kind); });
}  // namespace

// The songs are heard in a video as the game started them, through the
// player's synthesiser: where no effect plays, the sound is silent without
// them and not with them.
TEST_F(Export, AVideoHasTheSongsBesideTheEffects)
{
    const REPLAY r = read_fixture("song_changes");
    double quiet_level[2] = {};
    for (int with_music = 0; with_music < 2; ++with_music) {
        const std::string path = (dir.path / "music.webm").string();
        std::vector<std::string> args = {"--export", fixture("song_changes"), path};
        if (!with_music) args.insert(args.begin(), "--nomusic");
        const ProgramRun run = zentrok(args);
        ASSERT_EQ(run.status, 0) << run.output;
        const VideoProbe v = probe_video(path);
        ASSERT_EQ(v.error, "");
        const std::vector<double> heard = envelope(v.sound, v.sample_rate);
        const std::vector<double> played = effects_envelope(r, heard.size());
        double sum = 0;
        long windows = 0;
        for (size_t w = 0; w < heard.size(); ++w)
            if (played[w] == 0.0) sum += heard[w], ++windows;
        ASSERT_GT(windows, long(0.5 / kWindow)) << "half a second without effects, at least";
        quiet_level[with_music] = sum / double(windows);
    }
    EXPECT_LT(quiet_level[0], 0.0005) << "no music, no effect: silence";
    EXPECT_GT(quiet_level[1], 0.002) << "the songs where no effect plays";
}
