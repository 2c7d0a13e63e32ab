// The eleven samples and five songs of ZENTROK.DAT, loaded with the game
// library's own readers as the game loads them.
#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "data_files.h"
#include "midi_file.h"

namespace data_test {
namespace {

constexpr int kDrumChannel = 10;

std::string join(const std::set<int>& v) {
    std::string s;
    for (int i : v) s += (s.empty() ? "" : " ") + std::to_string(i);
    return s;
}

// The loudest 50 ms of a sample, as RMS of full scale, and its peak.
struct Level {
    double loudest_rms = 0, peak = 0;
};

Level measure(const SAMPLE* s) {
    std::vector<double> v(s->len);
    for (unsigned long i = 0; i < s->len; ++i) {
        // Allegro keeps samples unsigned: 16-bit values offset by 0x8000.
        v[i] = s->bits == 16 ? (static_cast<const uint16_t*>(s->data)[i] - 32768.0) / 32768.0
                             : (static_cast<const uint8_t*>(s->data)[i] - 128.0) / 128.0;
    }
    Level l;
    for (double x : v) l.peak = std::max(l.peak, std::abs(x));
    const size_t window = s->freq / 20;
    for (size_t at = 0; at + 1 < v.size(); at += window / 10) {
        double sum = 0;
        for (size_t i = at; i < std::min(v.size(), at + window); ++i) sum += v[i] * v[i];
        l.loudest_rms = std::max(l.loudest_rms, std::sqrt(sum / window));
    }
    return l;
}

TEST(Samples, EachLoadsWithLoadWavAndIsShortMonoAndUnclipped) {
    std::map<std::string, Level> levels;
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        SAMPLE* s = load_wav(object_path(name).c_str());
        ASSERT_NE(s, nullptr) << object_path(name);
        EXPECT_EQ(s->stereo, 0);
        EXPECT_GE(s->freq, 22050);
        EXPECT_GT(s->len, 0u);
        const double seconds = static_cast<double>(s->len) / s->freq;
        EXPECT_LE(seconds, 1.5);
        const Level l = measure(s);
        EXPECT_LT(l.peak, 0.97) << "clipped";
        levels[name] = l;
        std::printf("%-8s %5.2f s  peak %5.1f dBFS  loudest 50 ms %5.1f dBFS\n", name, seconds, 20 * std::log10(l.peak),
                    20 * std::log10(l.loudest_rms));
        destroy_sample(s);
    }
    // Similar loudness: the loudest moments of all effects within 6 dB.
    double lo = 1, hi = 0;
    for (const auto& [name, l] : levels) lo = std::min(lo, l.loudest_rms), hi = std::max(hi, l.loudest_rms);
    EXPECT_LE(hi / lo, 2.0);
}

TEST(Songs, EachLoadsWithLoadMidiAndLastsOneToThreeMinutes) {
    for (const char* name : kSongs) {
        SCOPED_TRACE(name);
        MIDI* m = load_midi(object_path(name).c_str());
        ASSERT_NE(m, nullptr) << object_path(name);
        destroy_midi(m);
        const MidiSong song = parse_midi(read_object(name));
        EXPECT_GE(song.length, 60.0);
        EXPECT_LE(song.length, 180.0);
        std::printf("%s %.1f s, %zu notes\n", name, song.length, song.notes.size());
    }
}

TEST(Songs, UseOnlyInstrumentsAndDrumsOfThePatchSet) {
    // The game's synthesiser plays a part silently when default.cfg has no
    // patch for its program or drum.
    const PatchSet patches = read_patch_set(data_path("default.cfg"));
    ASSERT_FALSE(patches.programs.empty());
    ASSERT_FALSE(patches.drums.empty());
    for (const char* name : kSongs) {
        SCOPED_TRACE(name);
        const MidiSong song = parse_midi(read_object(name));
        std::map<int, int> program_of;  // channels without a change play program 0
        for (const auto& p : song.programs) {
            EXPECT_NE(p.channel, kDrumChannel);
            program_of[p.channel] = p.program;
        }
        std::set<int> missing_drums, missing_programs;
        for (const auto& n : song.notes) {
            if (n.channel == kDrumChannel && !patches.drums.count(n.pitch)) missing_drums.insert(n.pitch);
            if (n.channel != kDrumChannel && !patches.programs.count(program_of[n.channel]))
                missing_programs.insert(program_of[n.channel]);
        }
        EXPECT_TRUE(missing_programs.empty()) << "programs without a patch: " << join(missing_programs);
        EXPECT_TRUE(missing_drums.empty()) << "drums without a patch: " << join(missing_drums);
    }
}

TEST(PatchSet, ListsExistingPatchesOnlyForWhatTheSongsPlay) {
    // Loading the patch set at start-up reads every patch it lists: it lists
    // only the programs and drum notes of the songs (each of which it has,
    // by the test above).
    const PatchSet patches = read_patch_set(data_path("default.cfg"));
    std::set<int> programs, drums;
    for (const char* name : kSongs) {
        const MidiSong song = parse_midi(read_object(name));
        std::set<int> changed;  // channels with a program change; the others play program 0
        for (const auto& p : song.programs) programs.insert(p.program), changed.insert(p.channel);
        for (const auto& n : song.notes) {
            if (n.channel == kDrumChannel)
                drums.insert(n.pitch);
            else if (!changed.count(n.channel))
                programs.insert(0);
        }
    }
    for (int p : patches.programs) EXPECT_TRUE(programs.count(p)) << "program " << p << " is not played";
    for (int d : patches.drums) EXPECT_TRUE(drums.count(d)) << "drum " << d << " is not played";
    EXPECT_FALSE(patches.programs.empty());
    EXPECT_FALSE(patches.drums.empty());
    for (const auto& f : patches.files) {
        EXPECT_EQ(f[0], '/') << f << " is not absolute";
        EXPECT_TRUE(std::filesystem::is_regular_file(f)) << f;
    }
}

}  // namespace
}  // namespace data_test
