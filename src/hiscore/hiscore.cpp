#include "hiscore/hiscore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/allegro312.h"
#include "platform/dos_names.h"

HISCORE hall_of_fame[kHiscoreEntries];

namespace {
// SCORE.DAT: a 3-byte header, then the ten entries, best first, each as
// score and ratio (little-endian) and the 16 bytes of the name field.
constexpr char kHeader[3] = {'0', '0', '1'};
constexpr int kHeaderBytes = sizeof kHeader;
constexpr int kEntryBytes = 4 + 4 + kHiscoreNameBytes;
constexpr int kTableBytes = kEntryBytes * kHiscoreEntries;   // 240
constexpr int kFileBytes = kHeaderBytes + kTableBytes;        // 243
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

bool write_all(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Where the bytes of `path` really live: through a symbolic link to its
// target, so that a score file kept elsewhere stays there.
std::string real_target(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
    return path;
}

// The mode a new file gets from a plain create, or the old file's mode.
mode_t mode_for(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes the bytes to a new file beside path and renames it over path, so a
// refused open, a short write or a failed close leaves the old file whole.
void replace_file(const std::string& path, const unsigned char* data, size_t size)
{
    std::string target = real_target(path);
    // A file the player may not write stays as it is, as it would with a
    // write in place.
    if (faccessat(AT_FDCWD, target.c_str(), F_OK, 0) == 0 &&
        faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return;
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) return;
    bool ok = fchmod(fd, mode_for(target)) == 0 && write_all(fd, data, size) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) unlink(temp.c_str());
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
    unsigned char header[kHeaderBytes];
    pack_fread(header, kHeaderBytes, f);  // never compared
    // A short file replaces only the bytes it has; the rest keep the table's.
    TableBytes bytes = encode(table);
    pack_fread(bytes.data(), kTableBytes, f);
    // After a failed read the packfile layer goes on handing out whatever its
    // buffer held before: such a file counts as one that would not open.
    bool failed = pack_ferror(f) != 0;
    pack_fclose(f);
    if (!failed) decode(bytes, table);
}

void hiscore_save(const HISCORE* table, const char* path)
{
    std::array<unsigned char, kFileBytes> file{};
    std::memcpy(file.data(), kHeader, kHeaderBytes);
    TableBytes bytes = encode(table);
    std::memcpy(file.data() + kHeaderBytes, bytes.data(), kTableBytes);
    replace_file(dos_name(path), file.data(), file.size());
}

bool hiscore_qualifies(const HISCORE* table, int32_t score)
{
    return place_for(table, score) < kHiscoreEntries;
}

void hiscore_insert(HISCORE* table, const char* name, int32_t score, int32_t ratio)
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

HISCORE_NAME hiscore_name(const HISCORE& entry)
{
    HISCORE_NAME out{};
    std::memcpy(out.data(), entry.name, strnlen(entry.name, kHiscoreNameBytes));
    return out;
}
