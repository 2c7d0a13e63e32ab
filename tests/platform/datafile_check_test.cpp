// The layout check that stands before the game library's datafile lookup:
// the game's own datafile passes, every lie about a size or a name's length
// is turned away, and a lookup into such a file fails instead of crashing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/allegro312.h"
#include "platform/files/datafile_check.h"

namespace {
using Bytes = std::vector<uint8_t>;

void put32(Bytes& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
void put(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// "ALL.", a count, then one object with a NAME property; each size is given.
Bytes datafile(uint32_t name_length, const std::string& name, uint32_t stored, uint32_t unpacked,
               size_t data_bytes)
{
    Bytes b;
    put(b, "ALL.");
    put32(b, 1);
    put(b, "propNAME");
    put32(b, name_length);
    put(b, name);
    put(b, "DATA");
    put32(b, stored);
    put32(b, unpacked);
    b.insert(b.end(), data_bytes, 'x');
    return b;
}

Bytes read_all(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
}  // namespace

TEST(DatafileCheck, LiesAboutSizesAreTurnedAway)
{
    const std::string n511(511, 'N'), n512(512, 'N');
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
    };
    Bytes no_magic = datafile(4, "Name", 3, 3, 3);
    no_magic[3] = '!';
    Bytes cut = datafile(4, "Name", 3, 3, 3);
    cut.pop_back();
    Bytes other_property = datafile(4, "Name", 3, 3, 3);
    other_property[12] = 'D';  // "propDAME": not a name, any length up to the end
    const Case cases[] = {
        {"an object", datafile(4, "Name", 3, 3, 3), true},
        {"a name of 511 bytes", datafile(511, n511, 0, 0, 0), true},
        {"a name of 512 bytes", datafile(512, n512, 0, 0, 0), false},
        {"a name longer than the file", datafile(4000, "Name", 3, 3, 3), false},
        {"a name length of -1", datafile(0xFFFFFFFF, "Name", 3, 3, 3), false},
        {"a negative size", datafile(4, "Name", 0x80000010, 3, 3), false},
        {"a size of -16", datafile(4, "Name", uint32_t(-16), 3, 3), false},
        {"a size past the end", datafile(4, "Name", 4, 4, 3), false},
        {"an object packed on its own", datafile(4, "Name", 3, uint32_t(-9), 3), false},
        {"an unpacked size above the stored one", datafile(4, "Name", 3, 300, 3), false},
        {"a cut object", cut, false},
        {"no magic", no_magic, false},
        {"a property that is not a name", other_property, true},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(datafile_layout_ok(c.bytes.data(), c.bytes.size()), c.ok) << c.what;
}

TEST(DatafileCheck, TheGamesDatafilePassesAndAHostileOneIsNotLookedUp)
{
    allegro_init();
    EXPECT_TRUE(datafile_file_ok(ZENTROK_DATA_DIR "/ZENTROK.DAT"));

    // The game's datafile with its first NAME property made 4000 bytes long:
    // the library's own lookup would overrun its 512-byte buffer.
    Bytes game = read_all(ZENTROK_DATA_DIR "/ZENTROK.DAT");
    const std::string marker = "propNAME";
    auto at = std::search(game.begin(), game.end(), marker.begin(), marker.end()) - game.begin();
    ASSERT_LT(size_t(at), game.size());
    Bytes hostile(game.begin(), game.begin() + at + 8);
    put32(hostile, 4000);
    hostile.insert(hostile.end(), 4000, 'A');
    const uint32_t old_length = uint32_t(game[at + 8]) << 24 | game[at + 9] << 16 |
                                game[at + 10] << 8 | game[at + 11];
    hostile.insert(hostile.end(), game.begin() + at + 12 + old_length, game.end());
    char path[] = "/tmp/zentrok-hostile-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, hostile.data(), hostile.size()), ssize_t(hostile.size()));
    close(fd);
    EXPECT_FALSE(datafile_file_ok(path));
    const std::string object = std::string(path) + "#Base1";
    EXPECT_EQ(pack_fopen(object.c_str(), "r"), nullptr);
    EXPECT_EQ(load_wav((std::string(path) + "#Posuv").c_str()), nullptr);
    EXPECT_EQ(load_midi((std::string(path) + "#Music1").c_str()), nullptr);
    unlink(path);
}
