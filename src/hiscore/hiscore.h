// The hall of fame: the ten best games and the file SCORE.DAT that keeps them.
#pragma once

#include <cstdint>

// One entry; the same 24 bytes in memory and in the file.
struct HISCORE {
    int32_t score;
    int32_t ratio;     // hit ratio in whole percent
    char name[16];     // up to a zero byte; the bytes after it are kept as they are
};
static_assert(sizeof(HISCORE) == 24, "an entry is 24 bytes in the score file");

constexpr int kHiscoreEntries = 10;

// Index 0 is the best place. All zero before the first reset.
extern HISCORE hall_of_fame[kHiscoreEntries];

void hiscore_reset(HISCORE* table);
void hiscore_load(HISCORE* table, const char* path);
void hiscore_save(const HISCORE* table, const char* path);
bool hiscore_qualifies(const HISCORE* table, int32_t score);
void hiscore_insert(HISCORE* table, const char* name, int32_t score, int32_t ratio);
