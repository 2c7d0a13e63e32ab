// The raw MIDI bytes of the library's player gathered into messages, and
// the volume law that keeps the songs' balance through a General MIDI
// synthesiser.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/internal/sound/midi_messages.h"

namespace {
std::vector<MidiMessage> gather(const std::vector<int>& bytes)
{
    MidiGatherer g;
    std::vector<MidiMessage> out;
    MidiMessage m;
    for (int b : bytes)
        if (midi_gather(g, b, m)) out.push_back(m);
    return out;
}

bool same(const std::vector<MidiMessage>& a, const std::vector<std::vector<int>>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].status != b[i][0] || a[i].data1 != b[i][1] || a[i].data2 != b[i][2]) return false;
    return true;
}
}  // namespace

TEST(MidiMessages, BytesBecomeWholeMessages)
{
    struct Case {
        const char* what;
        std::vector<int> bytes;
        std::vector<std::vector<int>> messages;
    };
    const Case cases[] = {
        {"note on and off", {0x90, 60, 100, 0x80, 60, 0}, {{0x90, 60, 100}, {0x80, 60, 0}}},
        {"one data byte: program, channel pressure",
         {0xC3, 5, 0xD3, 9},
         {{0xC3, 5, 0}, {0xD3, 9, 0}}},
        {"controller and pitch bend", {0xB9, 7, 90, 0xE1, 0, 64}, {{0xB9, 7, 90}, {0xE1, 0, 64}}},
        {"running status", {0x90, 60, 100, 62, 100}, {{0x90, 60, 100}, {0x90, 62, 100}}},
        {"a real-time byte between data bytes", {0x90, 60, 0xF8, 100}, {{0x90, 60, 100}}},
        {"a system byte ends the running status",
         {0x90, 60, 100, 0xF0, 62, 100},
         {{0x90, 60, 100}}},
        {"data before any status", {60, 100, 0xC0, 1}, {{0xC0, 1, 0}}},
        {"a new status drops a half message", {0x90, 60, 0xC0, 1}, {{0xC0, 1, 0}}},
        {"bytes as the library hands them (ints)", {0x190 & 0xFF, 60, 100}, {{0x90, 60, 100}}},
    };
    for (const Case& c : cases) EXPECT_TRUE(same(gather(c.bytes), c.messages)) << c.what;
    const auto m = gather({0x9A, 36, 90});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind(), 0x90);
    EXPECT_EQ(m[0].channel(), 10);
}

TEST(MidiMessages, TheVolumeLawGivesTheLibrarysLoudness)
{
    // Through the square law, the controller sent sounds at value / 127 of
    // full loudness, as value does in the library.
    for (int value = 0; value <= 127; ++value) {
        const double heard = std::pow(square_law_volume(value) / 127.0, 2);
        EXPECT_NEAR(heard, value / 127.0, 1.0 / 127) << value;
    }
    EXPECT_EQ(square_law_volume(0), 0);
    EXPECT_EQ(square_law_volume(127), 127);
    EXPECT_EQ(square_law_volume(-5), 0);
    EXPECT_EQ(square_law_volume(200), 127);
    // The game's music volume, 175 of 256, on a channel at full volume.
    EXPECT_EQ(square_law_volume(127 * 175 / 256), 105);
}
