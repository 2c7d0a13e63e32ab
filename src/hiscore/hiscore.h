// The hall of fame: the ten best games and the file SCORE.DAT that keeps them.
#pragma once

#include <array>
#include <cstdint>

constexpr int kHiscoreNameBytes = 16;

// One entry; the same 24 bytes in memory and in the file.
struct HISCORE {
    int32_t score;
    int32_t ratio;                  // hit ratio in whole percent
    char name[kHiscoreNameBytes];   // up to a zero byte; the bytes after it are kept as they are
};
static_assert(sizeof(HISCORE) == 24, "an entry is 24 bytes in the score file");

constexpr int kHiscoreEntries = 10;

// Index 0 is the best place. All zero before the first reset.
extern HISCORE hall_of_fame[kHiscoreEntries];

void hiscore_reset(HISCORE* table);
void hiscore_load(HISCORE* table, const char* path);
// Replaces the file as a whole: when anything goes wrong on the way, the old
// file stays as it was.
void hiscore_save(const HISCORE* table, const char* path);
bool hiscore_qualifies(const HISCORE* table, int32_t score);
// Reads at most 16 bytes of name, so a name field of another entry may be
// passed even when it holds no zero byte.
void hiscore_insert(HISCORE* table, const char* name, int32_t score, int32_t ratio);

// An entry's name as a terminated string: the field up to its first zero
// byte, or all 16 bytes when a file gave it none. Measure, draw and copy
// names through this, never through the field itself.
using HISCORE_NAME = std::array<char, kHiscoreNameBytes + 1>;
HISCORE_NAME hiscore_name(const HISCORE& entry);
