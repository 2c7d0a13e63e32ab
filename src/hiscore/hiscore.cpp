#include "hiscore/hiscore.h"

#include <cstring>

#include "platform/allegro312.h"

HISCORE hall_of_fame[kHiscoreEntries];

namespace {
constexpr char kHeader[3] = {'0', '0', '1'};
constexpr const char* kDefaultName = "Anonymous";

// The lowest place whose score is below the given one, or kHiscoreEntries.
int place_for(const HISCORE* table, int32_t score)
{
    int p = 0;
    while (p < kHiscoreEntries && !(table[p].score < score)) ++p;
    return p;
}

// Copies the name up to and including its zero byte; the field's later bytes
// stay as they were.
void copy_name(char (&field)[16], const char* name)
{
    size_t n = std::strlen(name) + 1;
    std::memcpy(field, name, n < sizeof field ? n : sizeof field);
}
}  // namespace

void hiscore_reset(HISCORE* table)
{
    for (int i = 0; i < kHiscoreEntries; ++i) {
        copy_name(table[i].name, kDefaultName);
        table[i].score = 0;
        table[i].ratio = 0;
    }
}

void hiscore_load(HISCORE* table, const char* path)
{
    PACKFILE* f = pack_fopen(path, "r");
    if (!f) return;
    char header[3];
    pack_fread(header, sizeof header, f);
    pack_fread(table, long(sizeof(HISCORE)) * kHiscoreEntries, f);
    pack_fclose(f);
}

void hiscore_save(const HISCORE* table, const char* path)
{
    PACKFILE* f = pack_fopen(path, "w");
    if (!f) return;
    pack_fwrite(kHeader, sizeof kHeader, f);
    pack_fwrite(table, long(sizeof(HISCORE)) * kHiscoreEntries, f);
    pack_fclose(f);
}

bool hiscore_qualifies(const HISCORE* table, int32_t score)
{
    return place_for(table, score) < kHiscoreEntries;
}

void hiscore_insert(HISCORE* table, const char* name, int32_t score, int32_t ratio)
{
    int p = place_for(table, score);
    if (p >= kHiscoreEntries) return;
    for (int i = kHiscoreEntries - 1; i > p; --i) table[i] = table[i - 1];
    copy_name(table[p].name, name);
    table[p].score = score;
    table[p].ratio = ratio;
}
