// The hall of fame: the ten best games and the file SCORE.DAT that keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kHiscoreNameBytes = 16;

// One entry; the same 24 bytes in memory and in the file.
struct HISCORE {
    int32_t score;
    int32_t ratio;                 // hit ratio in whole percent
    char name[kHiscoreNameBytes];  // up to a zero byte; the bytes after it are kept as they are
};
static_assert(sizeof(HISCORE) == 24, "an entry is 24 bytes in the score file");

constexpr int kHiscoreEntries = 10;

// Index 0 is the best place. All zero before the first reset.
extern HISCORE hall_of_fame[kHiscoreEntries];

void hiscore_reset(HISCORE* table);
// Also removes what a killed save left behind. A path that holds anything
// but a regular file is not opened: the table stays as it is and the
// problem is kept for hiscore_save_problem.
void hiscore_load(HISCORE* table, const char* path);
// Replaces the file as a whole: when anything goes wrong on the way, the old
// file stays as it was. Saves of two copies of the game take turns (a lock
// beside the file); when another copy has saved since this run last read or
// wrote the file, the entries this run has inserted since are inserted again
// into the file's table, which is written and becomes this table.
void hiscore_save(HISCORE* table, const char* path);
// "Scores not saved: <reason>" after a save that failed or a load that found
// no regular file; empty after a save that worked (and after a reset).
const std::string& hiscore_save_problem();
bool hiscore_qualifies(const HISCORE* table, int32_t score);
// Reads at most 16 bytes of name, so a name field of another entry may be
// passed even when it holds no zero byte. A score that does not qualify
// changes nothing. Entries inserted into a loaded table are remembered for
// its next save.
void hiscore_insert(HISCORE* table, const char* name, int32_t score, int32_t ratio);

// An entry's name as a terminated string: the field up to its first zero
// byte, or all 16 bytes when a file gave it none. Measure, draw and copy
// names through this, never through the field itself.
using HISCORE_NAME = std::array<char, kHiscoreNameBytes + 1>;
HISCORE_NAME hiscore_name(const HISCORE& entry);
