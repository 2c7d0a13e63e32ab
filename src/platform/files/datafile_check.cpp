#define ALLEGRO312_KEEP_41_NAMES
#include "platform/files/datafile_check.h"

#include <sys/stat.h>

#include <vector>

#include "platform/allegro312.h"
#include "platform/files/library_file.h"

namespace {
// The lookup reads a NAME property into char[512] and ends it with a zero.
constexpr uint32_t kLongestName = 511;
// A compressed datafile, or a compressed object, may claim to unpack to any
// size; the game's whole datafile is well under 1 MB.
constexpr size_t kLargestUnpacked = size_t(64) << 20;

constexpr uint32_t id(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
           uint32_t(uint8_t(d));
}
constexpr uint32_t kMagic = id('A', 'L', 'L', '.');
constexpr uint32_t kProperty = id('p', 'r', 'o', 'p');
constexpr uint32_t kName = id('N', 'A', 'M', 'E');

struct READER {
    const uint8_t* p;
    size_t left;

    bool take(uint32_t& v)  // big-endian, as the library's pack_mgetl
    {
        if (left < 4) return false;
        v = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        p += 4;
        left -= 4;
        return true;
    }
    bool skip(uint32_t n)
    {
        if (n > left) return false;
        p += n;
        left -= n;
        return true;
    }
};

// Sizes are signed 32-bit in the file; a negative one reads as above 2^31.
bool fits_signed(uint32_t v) { return v <= 0x7FFFFFFFu; }

struct CACHED {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec mtime {};
    bool ok = false;
};
CACHED cached;
}  // namespace

bool datafile_layout_ok(const uint8_t* bytes, size_t size)
{
    READER r{bytes, size};
    uint32_t magic = 0, count = 0;
    if (!r.take(magic) || magic != kMagic || !r.take(count)) return false;
    while (r.left > 0) {
        uint32_t type = 0;
        if (!r.take(type)) return false;
        if (type == kProperty) {
            uint32_t kind = 0, length = 0;
            if (!r.take(kind) || !r.take(length) || !fits_signed(length)) return false;
            if (kind == kName && length > kLongestName) return false;
            if (!r.skip(length)) return false;
            continue;
        }
        // An object: its stored size, its size unpacked, its bytes. An
        // object compressed on its own (the dat tool's -c1) gives that size
        // negated, and may unpack to no more than a whole datafile may.
        uint32_t stored = 0, unpacked = 0;
        if (!r.take(stored) || !r.take(unpacked)) return false;
        if (!fits_signed(stored) || !r.skip(stored)) return false;
        const bool packed = !fits_signed(unpacked);
        if (packed ? uint32_t(0) - unpacked > kLargestUnpacked : unpacked != stored) return false;
    }
    return true;
}

bool datafile_file_ok(const LibraryFile& file)
{
    struct stat st {};
    if (!file.ok() || fstat(file.fd(), &st) != 0) return false;
    if (cached.dev == st.st_dev && cached.ino == st.st_ino && cached.size == st.st_size &&
        cached.mtime.tv_sec == st.st_mtim.tv_sec && cached.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return cached.ok;

    bool ok = false;
    // "rp" strips the packfile header and unpacks a compressed file, as the
    // lookup's own open does.
    if (PACKFILE* f = pack_fopen(file.name().c_str(), F_READ_PACKED)) {
        std::vector<uint8_t> bytes;
        uint8_t chunk[16384];
        long n = 0;
        while (bytes.size() <= kLargestUnpacked && (n = pack_fread(chunk, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        const bool failed = pack_ferror(f) != 0 || bytes.size() > kLargestUnpacked;
        pack_fclose(f);
        ok = !failed && datafile_layout_ok(bytes.data(), bytes.size());
    }
    cached = CACHED{st.st_dev, st.st_ino, st.st_size, st.st_mtim, ok};
    return ok;
}

bool datafile_file_ok(const char* path) { return datafile_file_ok(LibraryFile(path)); }

void datafile_forget_checks() { cached = CACHED{}; }
