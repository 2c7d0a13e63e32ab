/*
 * Builds score files byte by byte, so that tests can compare what the game saved with a layout
 * spelled out here. table_bytes() puts a live table through the same record() as the expected
 * entries, without a header. InTempFolder gives each test a fresh current folder, which keeps
 * relative paths apart.
 */
#include "score_bytes.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/allegro312.h"

namespace fs = std::filesystem;

Bytes record(int32_t score, int32_t ratio, const std::string& name16)
{
    Bytes r;
    // Lowest byte first: 258 becomes 2, 1, 0, 0 and -1 becomes four bytes of 255.
    for (int32_t v : {score, ratio})
        for (int i = 0; i < 4; ++i) r.push_back((unsigned char)(uint32_t(v) >> (8 * i)));
    std::string n = name16;
    // Pads a short name with zeros and cuts a longer one at 16 bytes.
    n.resize(16, '\0');
    r.insert(r.end(), n.begin(), n.end());
    return r;
}

Bytes default_record() { return record(0, 0, std::string("Anonymous", 9)); }

Bytes score_file(const std::vector<Bytes>& records, const std::string& header)
{
    Bytes f(header.begin(), header.end());
    for (const Bytes& r : records) f.insert(f.end(), r.begin(), r.end());
    return f;
}

Bytes table_bytes(const HISCORE* table)
{
    Bytes b;
    for (int k = 0; k < kHiscoreEntries; ++k) {
        Bytes r = record(table[k].score, table[k].ratio,
                         std::string(table[k].name, kHiscoreNameBytes));
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

Bytes read_file(const fs::path& p)
{
    // A file that cannot be opened reads as empty.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const Bytes& b)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

void InTempFolder::SetUp()
{
    allegro_init();  // the packfile layer
    char tmpl[] = "/tmp/zentrok-hiscore-XXXXXX";
    dir = mkdtemp(tmpl);
    old = fs::current_path();
    fs::current_path(dir);
}

void InTempFolder::TearDown()
{
    // Leave the folder before removing it, and restore the owner's rights in case a test took them
    // away.
    fs::current_path(old);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
}

std::vector<std::string> InTempFolder::listing(const fs::path& sub) const
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / sub)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
