// The replay file: what is written reads back the same, and each kind of
// damage is named instead of read past.
#include <gtest/gtest.h>

#include <functional>

#include "platform/replay/replay_file.h"
#include "platform/random/game_random.h"

namespace {

// The 300 frames form nine runs of equal input: 0-4, 5-39, then a new run every 40 frames, the
// last being 280-299. The offsets below and the run numbers in the damage messages depend on this
// pattern and on the lengths of the build and name strings.
REPLAY sample_replay()
{
    REPLAY r;
    r.flags = kReplayUsedF1 | kReplayMusic;
    r.build = "Zentrok test";
    r.start_time = 1'700'000'000;
    r.random_state = game_random_state();
    r.score = 12;
    r.lives = 0;
    r.ratio = 57;
    r.name = "TESTER";
    for (int i = 0; i < 300; ++i)
        r.inputs.push_back(uint8_t(i < 5 ? 0 : kInputKeyWaiting | ((i / 40) % 2 ? kInputLeft : 0)));
    // The multiplier is odd, so the products cut to 32 bits differ from frame to frame, and a hash
    // read back into the wrong place shows.
    for (size_t i = 0; i < r.inputs.size(); ++i) r.hashes.push_back(uint32_t(i * 2654435761u));
    return r;
}

// Where the parts of sample_replay's file begin.
constexpr size_t kVersionAt = 8;
// Mark 8, version 2, flags 2, build length 1, the 12 characters of "Zentrok test", start time 8,
// state length 2: the state begins at byte 35.
constexpr size_t kStateAt = 8 + 2 + 2 + 1 + 12 + 8 + 2;
// After the 128 state bytes come score, lives and ratio at 4 bytes each, the name's length and the
// 6 letters of TESTER: 35 + 147 = 182.
constexpr size_t kFramesAt = kStateAt + 128 + 12 + 1 + 6;
constexpr size_t kFirstRunAt = kFramesAt + 8;  // after the frame and run counts

// Overwrites in place, lowest byte first, so at + 3 must lie inside the vector; 5000 becomes 88 13
// 00 00 in hex.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(ReplayFile, ReadsBackWhatWasWritten)
{
    REPLAY r = sample_replay();
    std::vector<uint8_t> bytes = replay_encode(r);
    // Header and counts take 190 bytes, nine runs of 5 bytes 45, the hashes 1200: 1435 before the
    // checksum. At one byte a frame the inputs alone would push it to 1690.
    EXPECT_LT(bytes.size(), 1500u) << "300 frames in 9 runs and 300 hashes";
    REPLAY back;
    ASSERT_EQ(replay_decode(bytes.data(), bytes.size(), back), "");
    // The sample never sets the hash flag; the encoder adds it because there are hashes.
    EXPECT_EQ(back.flags, r.flags | kReplayFrameHashes);
    EXPECT_EQ(back.build, r.build);
    EXPECT_EQ(back.start_time, r.start_time);
    EXPECT_EQ(back.random_state, r.random_state);
    EXPECT_EQ(back.score, 12);
    EXPECT_EQ(back.lives, 0);
    EXPECT_EQ(back.ratio, 57);
    EXPECT_EQ(back.name, "TESTER");
    EXPECT_EQ(back.inputs, r.inputs);
    EXPECT_EQ(back.hashes, r.hashes);

    // The second decode goes into the same object, so it must also drop the hashes and the flag
    // left from the first.
    r.hashes.clear();
    bytes = replay_encode(r);
    ASSERT_EQ(replay_decode(bytes.data(), bytes.size(), back), "");
    EXPECT_FALSE(back.flags & kReplayFrameHashes);
    EXPECT_TRUE(back.hashes.empty());
}

TEST(ReplayFile, NamesEachKindOfDamage)
{
    const std::vector<uint8_t> good = replay_encode(sample_replay());
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    };
    // No case repairs the checksum after its damage, so a message about the structure shows that
    // this check speaks before the checksum does.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "the file is empty"},
        {"a GIF",
         [](auto& b) {
             b.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0});
         },
         "not a Zentrok replay (it does not begin with ZKREPLAY)"},
        {"short of its mark", [](auto& b) { b.resize(5); },
         "not a Zentrok replay (it does not begin with ZKREPLAY)"},
        {"version 2", [](auto& b) { b[kVersionAt] = 2; },
         "replay format version 2; this build reads version 1"},
        {"cut in the header", [](auto& b) { b.resize(20); },
         "the file ends inside the build identity"},
        {"cut inside a frame run", [](auto& b) { b.resize(kFirstRunAt + 5 * 3 + 2); },
         "the file ends inside the frame inputs (run 4 of 9)"},
        {"frame count past the end", [](auto& b) { put32(b, kFramesAt, 5000); },
         "the frame count says 5000 frames, the inputs give 300"},
        {"fewer frames than the runs hold", [](auto& b) { put32(b, kFramesAt, 100); },
         "the frame inputs run past the frame count 100 (run 4)"},
        {"cut in the picture hashes", [](auto& b) { b.resize(b.size() - 100); },
         "the frame count (300) goes past the end of the picture hashes"},
        {"a random state glibc would refuse", [](auto& b) { b[kStateAt] = 0; },
         "the random state is not one this build can restore"},
        {"one input changed", [](auto& b) { b[kFirstRunAt + 4] ^= kInputFire; },
         "the checksum does not match: the file is damaged"},
        {"bytes after the end", [](auto& b) { b.push_back(0); },
         "1 unexpected bytes after the checksum"},
        {"an unknown flag", [](auto& b) { b[kVersionAt + 2] |= 0x80; }, "unknown flags 128"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        REPLAY r;
        EXPECT_EQ(replay_decode(bytes.data(), bytes.size(), r), c.message) << c.what;
    }
}

}  // namespace
