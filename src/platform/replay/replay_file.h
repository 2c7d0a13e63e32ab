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
constexpr uint32_t kReplayMaxFrames = 10'000'000;  // about three days of play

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
std::string replay_read_file(const std::string& path, REPLAY& r);
// Writes the file whole (a temporary beside it, then a rename); false on failure.
bool replay_write_file(const std::string& path, const REPLAY& r);

uint32_t replay_fnv1a(const uint8_t* data, size_t size, uint32_t h = 2166136261u);
