#include "hiscore/hiscore.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hiscore/score_file_io.h"
#include "platform/overlay/notices.h"
#include "platform/files/dos_names.h"

HISCORE hall_of_fame[kHiscoreEntries];

namespace {
// SCORE.DAT: a 3-byte header, then the ten entries, best first, each as
// score and ratio (little-endian) and the 16 bytes of the name field.
constexpr char kHeader[3] = {'0', '0', '1'};
constexpr int kHeaderBytes = sizeof kHeader;
constexpr int kEntryBytes = 4 + 4 + kHiscoreNameBytes;
constexpr int kTableBytes = kEntryBytes * kHiscoreEntries;  // 240
constexpr int kFileBytes = kHeaderBytes + kTableBytes;      // 243
constexpr const char* kDefaultName = "Anonymous";

using TableBytes = std::array<unsigned char, kTableBytes>;

void put_le32(unsigned char* p, int32_t v)
{
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(u >> (8 * i));
}

int32_t get_le32(const unsigned char* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
    return int32_t(u);
}

TableBytes encode(const HISCORE* table)
{
    TableBytes out{};
    for (int k = 0; k < kHiscoreEntries; ++k) {
        unsigned char* p = out.data() + k * kEntryBytes;
        put_le32(p, table[k].score);
        put_le32(p + 4, table[k].ratio);
        std::memcpy(p + 8, table[k].name, kHiscoreNameBytes);
    }
    return out;
}

void decode(const TableBytes& in, HISCORE* table)
{
    for (int k = 0; k < kHiscoreEntries; ++k) {
        const unsigned char* p = in.data() + k * kEntryBytes;
        table[k].score = get_le32(p);
        table[k].ratio = get_le32(p + 4);
        std::memcpy(table[k].name, p + 8, kHiscoreNameBytes);
    }
}

// The lowest place whose score is below the given one, or kHiscoreEntries.
int place_for(const HISCORE* table, int32_t score)
{
    int p = 0;
    while (p < kHiscoreEntries && !(table[p].score < score)) ++p;
    return p;
}

// Copies the name up to and including its zero byte, never more than the
// field holds; the field's later bytes stay as they were.
void copy_name(char (&field)[kHiscoreNameBytes], const char* name)
{
    size_t n = strnlen(name, kHiscoreNameBytes);
    std::memcpy(field, name, n < kHiscoreNameBytes ? n + 1 : n);
}

// What this run last read from or wrote to the score file of one table, and
// the entries it has made since: a save that finds the file changed by
// another copy of the game applies those entries again over the file's
// table instead of writing its own over it.
struct SYNC {
    const HISCORE* table = nullptr;
    std::string path;
    bool had_file = false;
    FileBytes seen;                       // the file's bytes as last read or written
    HISCORE snapshot[kHiscoreEntries]{};  // the table as it was then
    std::vector<HISCORE> entered;         // inserted since
};
// One per table (the game has one; tests run two copies in one process).
std::vector<SYNC> syncs;
std::string save_problem;

SYNC* sync_of(const HISCORE* table)
{
    for (SYNC& s : syncs)
        if (s.table == table) return &s;
    return nullptr;
}

void forget_sync(const HISCORE* table)
{
    syncs.erase(std::remove_if(syncs.begin(), syncs.end(),
                               [table](const SYNC& s) { return s.table == table; }),
                syncs.end());
}

SYNC& remember(HISCORE* table, const std::string& path, bool had_file, const FileBytes& bytes)
{
    SYNC* s = sync_of(table);
    if (!s) s = &syncs.emplace_back();
    s->table = table;
    s->path = path;
    s->had_file = had_file;
    s->seen = bytes;
    std::memcpy(s->snapshot, table, sizeof s->snapshot);
    s->entered.clear();
    return *s;
}

// Lays a file's bytes over the table: a short file replaces only the bytes it
// has, the header is skipped and never compared.
void lay_over(HISCORE* table, const FileBytes& file)
{
    if (file.size() <= size_t(kHeaderBytes)) return;
    TableBytes bytes = encode(table);
    std::memcpy(bytes.data(), file.data() + kHeaderBytes, file.size() - kHeaderBytes);
    decode(bytes, table);
}

void say(const FILE_PROBLEM& problem)
{
    save_problem = problem ? "Scores not saved: " + problem.reason : std::string();
    if (problem) notice_post(save_problem);  // where a player without a terminal looks
}

void insert_entry(HISCORE* table, const char* name, int32_t score, int32_t ratio);

// Under the lock: when another copy has written the file since this run last
// saw it, the table becomes the file's table with this run's new entries
// inserted again.
void merge_with_file(HISCORE* table, const std::string& path, const std::string& target)
{
    FileBytes now;
    const bool has_file = read_regular_file(target, kFileBytes, now) == ReadResult::read;
    SYNC* s = sync_of(table);
    if (!s || s->path != path) return;
    if (has_file == s->had_file && now == s->seen) return;
    HISCORE merged[kHiscoreEntries];
    std::memcpy(merged, s->snapshot, sizeof merged);
    lay_over(merged, now);
    const std::vector<HISCORE> entered = s->entered;
    // The next merge starts from the file as it is now, this run's entries
    // still to be applied until a save has written them.
    SYNC& next = remember(table, path, has_file, now);
    std::memcpy(next.snapshot, merged, sizeof merged);
    next.entered = entered;
    for (const HISCORE& e : entered) insert_entry(merged, hiscore_name(e).data(), e.score, e.ratio);
    std::memcpy(table, merged, sizeof merged);
}
}  // namespace

void hiscore_reset(HISCORE* table)
{
    forget_sync(table);
    save_problem.clear();
    for (int i = 0; i < kHiscoreEntries; ++i) {
        copy_name(table[i].name, kDefaultName);
        table[i].score = 0;
        table[i].ratio = 0;
    }
}

void hiscore_load(HISCORE* table, const char* path)
{
    const std::string name = dos_name(path);
    const std::string target = write_target(name);
    remove_stale_saves(target);
    FileBytes file;
    const ReadResult r = read_regular_file(target, kFileBytes, file);
    // A FIFO, a device or a folder is neither read nor ever replaced: the
    // table keeps its defaults and the player is told.
    if (r == ReadResult::not_regular) say({"not a regular file"});
    if (r == ReadResult::read) lay_over(table, file);
    remember(table, path, r == ReadResult::read, file);
}

void hiscore_save(HISCORE* table, const char* path)
{
    const std::string target = write_target(dos_name(path));
    // A file that cannot be replaced is refused before a lock file is made.
    if (FILE_PROBLEM refused = check_replaceable(target)) {
        say(refused);
        return;
    }
    ScoreLock lock(target);
    merge_with_file(table, path, target);

    FileBytes file(kFileBytes);
    std::memcpy(file.data(), kHeader, kHeaderBytes);
    TableBytes bytes = encode(table);
    std::memcpy(file.data() + kHeaderBytes, bytes.data(), kTableBytes);
    const FILE_PROBLEM problem = replace_file(target, file);
    say(problem);
    if (!problem) remember(table, path, true, file);
}

const std::string& hiscore_save_problem() { return save_problem; }

bool hiscore_qualifies(const HISCORE* table, int32_t score)
{
    return place_for(table, score) < kHiscoreEntries;
}

void hiscore_insert(HISCORE* table, const char* name, int32_t score, int32_t ratio)
{
    if (!hiscore_qualifies(table, score)) return;
    insert_entry(table, name, score, ratio);
    if (SYNC* s = sync_of(table)) {
        HISCORE e{};
        std::memcpy(e.name, name, strnlen(name, kHiscoreNameBytes));
        e.score = score;
        e.ratio = ratio;
        s->entered.push_back(e);
    }
}

namespace {
void insert_entry(HISCORE* table, const char* name, int32_t score, int32_t ratio)
{
    int p = place_for(table, score);
    if (p >= kHiscoreEntries) return;
    // Taken before the move, in case the name is one of the table's own fields.
    HISCORE_NAME copy{};
    std::memcpy(copy.data(), name, strnlen(name, kHiscoreNameBytes));
    // copy holds at most 16 characters and always a zero byte after them.
    for (int i = kHiscoreEntries - 1; i > p; --i) table[i] = table[i - 1];
    copy_name(table[p].name, copy.data());
    table[p].score = score;
    table[p].ratio = ratio;
}
}  // namespace

HISCORE_NAME hiscore_name(const HISCORE& entry)
{
    HISCORE_NAME out{};
    std::memcpy(out.data(), entry.name, strnlen(entry.name, kHiscoreNameBytes));
    return out;
}
