// Every song played through the freepats patch set by TiMidity, to a WAV,
// whole and one part at a time: wherever a part has notes it must be heard,
// so that no part plays silently for want of an instrument.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data_files.h"
#include "midi_file.h"

namespace data_test {
namespace {

constexpr double kWindow = 0.05;         // seconds per level reading
constexpr double kSilence = 1.0 / 1000;  // of full scale (-60 dBFS)
constexpr double kLongestGap = 2.0;      // seconds

// Stays all zero, with no samples, when the file read has no RIFF header.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks and skips those it does not know. Samples are taken as 16-bit whatever the
// format chunk says, so the caller has to check `bits`.
Wav read_wav(const std::string& path) {
    const auto b = read_file(path);
    Wav w;
    auto u32 = [&](size_t i) { return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24; };
    auto u16 = [&](size_t i) { return static_cast<int>(b[i] | b[i + 1] << 8); };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t len = u32(at + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's start: 8 bytes of id and length, then the channels at
            // 2, the rate at 4 and the bits at 14.
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (id == "data") {
            // A stated length that runs past the file is cut at the file's end.
            const size_t end = std::min(b.size(), at + 8 + static_cast<size_t>(len));
            for (size_t i = at + 8; i + 1 < end; i += 2) w.samples.push_back(static_cast<int16_t>(u16(i)));
        }
        // RIFF chunks are padded to an even length, and the pad byte is not counted in `len`.
        at += 8 + len + (len & 1);
    }
    return w;
}

// Renders a song with TiMidity; `solo` > 0 keeps only that channel.
Wav render(const std::filesystem::path& mid, const std::filesystem::path& wav, int solo) {
    std::string cmd = std::string("'") + TIMIDITY + "' -c '" + FREEPATS_CFG + "' -OwM -s 22050";
    // For TiMidity 0 mutes all channels and a negative number takes that one channel out of the
    // muting again.
    if (solo > 0) cmd += " --mute=0,-" + std::to_string(solo);
    cmd += " -o '" + wav.string() + "' '" + mid.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return read_wav(wav.string());
}

// Peak level of each kWindow of the rendering.
std::vector<double> window_levels(const Wav& w) {
    std::vector<double> levels;
    // Truncated, so 0.05 * 22050 = 1102.5 gives 1102 samples. It must not come to 0, or the loop
    // below would not advance.
    const auto per_window = static_cast<size_t>(kWindow * w.rate);
    for (size_t at = 0; at < w.samples.size(); at += per_window) {
        double level = 0;
        for (size_t i = at; i < std::min(w.samples.size(), at + per_window); ++i)
            level = std::max(level, std::abs(w.samples[i] / 32768.0));
        levels.push_back(level);
    }
    return levels;
}

class SongRender : public ::testing::TestWithParam<const char*> {};

// The same bytes are parsed for where each channel has notes and rendered for what is heard, and
// the two are compared window by window.
TEST_P(SongRender, EveryPartIsHeardWhereverItHasNotes) {
    const std::string name = GetParam();
    const std::filesystem::path dir = std::filesystem::path(ZENTROK_TEST_TMP) / "song_render";
    std::filesystem::create_directories(dir);
    const auto bytes = read_object(name);
    ASSERT_FALSE(bytes.empty());
    const MidiSong song = parse_midi(bytes);
    const auto mid = dir / (name + ".mid");
    std::ofstream(mid, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const Wav mix = render(mid, dir / (name + ".wav"), 0);
    // With more than one channel the samples would be interleaved, and a window of them would no
    // longer last kWindow.
    ASSERT_EQ(mix.channels, 1);
    ASSERT_EQ(mix.bits, 16);
    double peak = 0;
    for (double l : window_levels(mix)) peak = std::max(peak, l);
    std::printf("%s: %.1f s rendered, peak %.1f dBFS\n", name.c_str(),
                static_cast<double>(mix.samples.size()) / mix.rate, 20 * std::log10(peak));

    // The pointers hold because `song` is const and outlives the map.
    std::map<int, std::vector<const MidiNote*>> by_channel;
    for (const auto& n : song.notes) by_channel[n.channel].push_back(&n);
    for (const auto& [channel, notes] : by_channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const Wav solo = render(mid, dir / (name + "_" + std::to_string(channel) + ".wav"), channel);
        const auto levels = window_levels(solo);
        // Windows during which the channel has a note sounding.
        std::vector<char> sounding(levels.size(), 0);
        // Marks from the window the note starts in to the last one that ends before the note does:
        // a note from 0.12 s to 0.31 s marks windows 2 to 5.
        for (const MidiNote* n : notes)
            for (auto i = static_cast<size_t>(n->start / kWindow); i < levels.size() && (i + 1) * kWindow <= n->end;
                 ++i)
                sounding[i] = 1;
        double gap = 0, longest = 0, longest_at = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            // A rest or an audible window sets the gap back to 0, so only unbroken silence under
            // held notes counts: 30 such windows make 1.5 s and pass, 41 make 2.05 s and fail.
            gap = sounding[i] && levels[i] < kSilence ? gap + kWindow : 0;
            if (gap > longest) longest = gap, longest_at = i * kWindow;
        }
        EXPECT_LE(longest, kLongestGap) << "silent up to " << longest_at << " s";
    }
}

// The song's name becomes part of the test's name, for which googletest takes only letters, digits
// and underscores, without duplicates.
INSTANTIATE_TEST_SUITE_P(Songs, SongRender, ::testing::ValuesIn(kSongs),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace data_test
