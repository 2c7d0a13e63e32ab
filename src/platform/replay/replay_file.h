// The replay file: one recorded game, small enough to keep many.
//
//   magic "ZKREPLAY", version (u16), flags (u16)
//   build identity (u8 length, bytes)
//   start time (u64, seconds since 1970)
//   state of the random sequence when the game began (u16 length, bytes,
//     as game_random_state() gives it)
//   the result: score, lives, hit ratio (i32 each), name (u8 length, bytes)
//   frame count (u32)
//   frame inputs, run-length packed: run count (u32), then per run a
//     length (u32, at least 1) and one input byte (kInput* bits)
//   with kReplayFrameHashes: one u32 picture hash per frame
//   checksum (u32, FNV-1a over every byte before it)
// Numbers are little-endian. The reader checks every length against what is
// left of the file, so any damage is named instead of read past.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/random/game_random.h"

constexpr char kReplayMagic[8] = {'Z', 'K', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint16_t kReplayVersion = 1;

// Flags of the file.
constexpr uint16_t kReplayUsedF1 = 1;       // the game took F1's extra lives
constexpr uint16_t kReplayFrameHashes = 2;  // a picture hash per frame follows
constexpr uint16_t kReplayMusic = 4;        // songs were loaded in the recorded run
constexpr uint16_t kReplayKnownFlags = 7;

// What the game read in one frame, one bit each: whether a key waited, and
// then which of the game's keys (rules/keys.h) it found held.
constexpr uint8_t kInputKeyWaiting = 1;  // keypressed(): the key states below were tested
constexpr uint8_t kInputLeft = 2;
constexpr uint8_t kInputRight = 4;
constexpr uint8_t kInputFire = 8;
constexpr uint8_t kInputEnd = 16;
constexpr uint8_t kInputLives = 32;  // F1's 255 lives
constexpr uint8_t kInputSong = 64;
constexpr uint8_t kInputNoSong = 128;  // midi_pos < 0 at the song step: a song was started

constexpr size_t kReplayMaxName = 32;
constexpr size_t kReplayMaxBuild = 255;
constexpr uint32_t kReplayMaxFrames = 10'000'000;  // about three days of play

// The longest header (everything before the first run of inputs) and the
// longest file: every frame a run of its own, and a picture hash each.
constexpr size_t kReplayMaxHeaderBytes = sizeof kReplayMagic + 2 + 2 + 1 + kReplayMaxBuild + 8 + 2 +
                                         kGameRandomStateMaxBytes + 3 * 4 + 1 + kReplayMaxName + 4 +
                                         4;
constexpr size_t kReplayMaxBytes = kReplayMaxHeaderBytes + size_t(kReplayMaxFrames) * (5 + 4) + 4;

struct REPLAY {
    uint16_t flags = 0;
    std::string build;
    uint64_t start_time = 0;
    std::vector<uint8_t> random_state;
    int32_t score = 0, lives = 0, ratio = 0;
    std::string name;
    std::vector<uint8_t> inputs;   // one per frame
    std::vector<uint32_t> hashes;  // one per frame, or none
};

std::vector<uint8_t> replay_encode(const REPLAY& r);
// Fills r and returns an empty text, or returns what is wrong with the bytes.
std::string replay_decode(const uint8_t* data, size_t size, REPLAY& r);
// The header alone: r without its inputs and hashes, and the frame count it
// gives. Bytes past the header are not looked at.
std::string replay_decode_header(const uint8_t* data, size_t size, REPLAY& r, uint32_t& frames);

// A replay on disk: a regular file only, never waited for (a FIFO), its mark
// checked before the rest is read, and never more than kReplayMaxBytes read.
std::string replay_read_file(const std::string& path, REPLAY& r);
// Its header only, as a listing or the folder's upkeep needs it.
std::string replay_read_header(const std::string& path, REPLAY& r, uint32_t& frames);
// Writes the file whole, as a new file (file_write.h's write_new_file): 0,
// EEXIST when a file of that name is there already (it stays), or the
// errno of the failure.
int replay_write_file(const std::string& path, const REPLAY& r);

uint32_t replay_fnv1a(const uint8_t* data, size_t size, uint32_t h = 2166136261u);
