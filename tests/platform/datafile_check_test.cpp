// The layout check that stands before the game library's datafile lookup:
// the game's own datafile passes, also with its objects compressed one by
// one, every lie about a size or a name's length is turned away, and a
// lookup into such a file fails instead of crashing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <cstdlib>
#include <cstring>

#include "loaders/gif_loader.h"
#include "platform/allegro312.h"
#include "platform/files/datafile_check.h"
#include "shell/catalogue_names.h"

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
        {"an object packed on its own (dat -c1)", datafile(4, "Name", 3, uint32_t(-9), 3), true},
        {"one to unpack to 64 MiB", datafile(4, "Name", 3, uint32_t(-(64 << 20)), 3), true},
        {"one to unpack past 64 MiB", datafile(4, "Name", 3, uint32_t(-(64 << 20) - 1), 3), false},
        {"one to unpack to 2 GiB", datafile(4, "Name", 3, 0x80000000u, 3), false},
        {"a packed one past the end", datafile(4, "Name", 4, uint32_t(-9), 3), false},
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

// The game's datafile as the dat tool writes it with -c1, each object
// compressed on its own: the check lets it through, and every image, sample
// and song the game loads from it is the one it loads from the plain file
// (the library hands such an object back with bytes after its end, which
// the loaders, reading by their formats' own lengths, never take).
TEST(DatafileCheck, ObjectsCompressedOneByOneLoadAsThePlainOnes)
{
    allegro_init();
    set_uformat(U_ASCII);
    char folder[] = "/tmp/zentrok-per-object-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string per_object = std::string(folder) + "/ZENTROK.DAT";
    {
        const Bytes game = read_all(ZENTROK_DATA_DIR "/ZENTROK.DAT");
        std::ofstream(per_object, std::ios::binary)
            .write(reinterpret_cast<const char*>(game.data()), std::streamsize(game.size()));
    }
    ASSERT_EQ(std::system(("dat -c1 '" + per_object + "' > /dev/null").c_str()), 0);
    const Bytes packed_bytes = read_all(per_object);
    ASSERT_EQ(std::string(packed_bytes.begin(), packed_bytes.begin() + 8), "slh.ALL.")
        << "a datafile not compressed as a whole";
    EXPECT_TRUE(datafile_file_ok(per_object.c_str()));
    const std::string plain = ZENTROK_DATA_DIR "/ZENTROK.DAT#";
    const std::string packed = per_object + "#";
    for (const char* name : kImageObjects) {
        PALETTE pal_a = {}, pal_b = {};
        BITMAP* a = read_gif_bitmap((plain + name).c_str(), pal_a);
        BITMAP* b = read_gif_bitmap((packed + name).c_str(), pal_b);
        ASSERT_TRUE(a && b) << name;
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        for (int y = 0; y < a->h; ++y)
            ASSERT_EQ(std::memcmp(a->line[y], b->line[y], size_t(a->w)), 0) << name << " row " << y;
        EXPECT_EQ(std::memcmp(pal_a, pal_b, sizeof pal_a), 0) << name;
        destroy_bitmap(a);
        destroy_bitmap(b);
    }
    for (const char* name : kSampleObjects) {
        SAMPLE* a = load_wav((plain + name).c_str());
        SAMPLE* b = load_wav((packed + name).c_str());
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->len, b->len) << name;
        EXPECT_EQ(a->freq, b->freq) << name;
        EXPECT_EQ(std::memcmp(a->data, b->data, a->len * unsigned(a->bits / 8)), 0) << name;
        destroy_sample(a);
        destroy_sample(b);
    }
    for (const char* name : kSongObjects) {
        MIDI* a = load_midi((plain + name).c_str());
        MIDI* b = load_midi((packed + name).c_str());
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->divisions, b->divisions);
        for (int t = 0; t < MIDI_TRACKS; ++t) {
            ASSERT_EQ(a->track[t].len, b->track[t].len) << name << " track " << t;
            if (a->track[t].len) {
                EXPECT_EQ(std::memcmp(a->track[t].data, b->track[t].data, size_t(a->track[t].len)),
                          0);
            }
        }
        destroy_midi(a);
        destroy_midi(b);
    }
    unlink(per_object.c_str());
    rmdir(folder);
}
