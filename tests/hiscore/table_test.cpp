// The table in memory: which scores enter, where they go, what happens to
// the bytes of the name fields.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/allegro312.h"
#include "hiscore/hiscore.h"
#include "score_bytes.h"

namespace {
// A table whose entries say where they started: entry k is named "eK" with
// ratio k, so a moved entry is recognised as a whole record.
void fill(HISCORE* table, const std::vector<int32_t>& scores)
{
    hiscore_reset(table);
    for (size_t k = 0; k < scores.size(); ++k) {
        table[k].score = scores[k];
        table[k].ratio = int32_t(k);
        std::snprintf(table[k].name, sizeof table[k].name, "e%d", int(k % 10));
    }
}

std::string name_of(const HISCORE& e) { return hiscore_name(e).data(); }
}  // namespace

TEST(HiscoreTable, WhereANewScoreGoes)
{
    const std::vector<int32_t> defaults(10, 0);
    const std::vector<int32_t> tied = {50, 40, 40, 30, 20, 10, 5, 4, 3, 2};
    struct Case {
        const char* what;
        std::vector<int32_t> scores;
        int32_t score;
        int place;  // -1: does not enter
    };
    const Case cases[] = {
        {"0 into defaults", defaults, 0, -1},
        {"1 into defaults", defaults, 1, 0},
        {"a tie goes below", tied, 40, 3},
        {"41 between", tied, 41, 1},
        {"beats only the last", tied, 3, 9},
        {"equal to the last", tied, 2, -1},
        {"signed comparison", std::vector<int32_t>(10, -5), -4, 0},
        {"below the negatives", std::vector<int32_t>(10, -5), -6, -1},
    };
    for (const Case& c : cases) {
        HISCORE table[kHiscoreEntries]{}, before[kHiscoreEntries]{};
        fill(table, c.scores);
        std::memcpy(before, table, sizeof table);

        EXPECT_EQ(hiscore_qualifies(table, c.score), c.place >= 0) << c.what;
        hiscore_insert(table, "new", c.score, 99);
        if (c.place < 0) {
            EXPECT_EQ(std::memcmp(table, before, sizeof table), 0) << c.what;
            continue;
        }
        for (int k = 0; k < kHiscoreEntries; ++k) {
            if (k == c.place) {
                EXPECT_EQ(table[k].score, c.score) << c.what;
                EXPECT_EQ(table[k].ratio, 99) << c.what;
                EXPECT_EQ(name_of(table[k]), "new") << c.what;
            } else {
                // Above the place the old entry; below it the one from above.
                const HISCORE& want = k < c.place ? before[k] : before[k - 1];
                EXPECT_EQ(std::memcmp(&table[k], &want, sizeof want), 0)
                    << c.what << " place " << k;
            }
        }
    }
}

using NameTail = InTempFolder;

TEST_F(NameTail, AShorterNameLeavesTheLongerOnesTailAndItIsSaved)
{
    HISCORE table[kHiscoreEntries]{};
    hiscore_reset(table);
    hiscore_insert(table, "Thirteenchars", 10, 50);
    EXPECT_EQ(std::string(table[0].name, 16), std::string("Thirteenchars\0\0\0", 16));
    // The 13-character entry moves down; its bytes stay behind at place 0.
    hiscore_insert(table, "Bob", 20, 60);
    const std::string field("Bob\0teenchars\0\0\0", 16);
    EXPECT_EQ(std::string(table[0].name, 16), field);
    EXPECT_EQ(name_of(table[0]), "Bob");
    EXPECT_EQ(name_of(table[1]), "Thirteenchars");

    hiscore_save(table, "SCORE.DAT");
    Bytes file = read_file("SCORE.DAT");
    ASSERT_EQ(file.size(), 243u);
    EXPECT_EQ(std::string(file.begin() + 11, file.begin() + 27), field);
}

// A table whose last byte is the last byte of a readable page: any read or
// write past its end faults.
struct GuardedTable : ::testing::Test {
    void* area = nullptr;
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    HISCORE* table = nullptr;
    void SetUp() override
    {
        area = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(area, MAP_FAILED);
        ASSERT_EQ(mprotect(static_cast<char*>(area) + page, page, PROT_NONE), 0);
        table = reinterpret_cast<HISCORE*>(static_cast<char*>(area) + page -
                                           sizeof(HISCORE) * kHiscoreEntries);
        hiscore_reset(table);
    }
    void TearDown() override { munmap(area, 2 * page); }
};

TEST_F(GuardedTable, ANameFieldWithoutAZeroByteIsReadOnlyToItsEnd)
{
    std::memset(table[9].name, 'X', 16);
    const std::string sixteen(16, 'X');
    EXPECT_EQ(name_of(table[9]), sixteen);
    EXPECT_EQ(std::strlen(hiscore_name(table[9]).data()), 16u);

    // Copied into another table, it stays the same 16 characters.
    HISCORE other[kHiscoreEntries]{};
    hiscore_reset(other);
    hiscore_insert(other, table[9].name, 5, 1);
    EXPECT_EQ(name_of(other[0]), sixteen);
    EXPECT_EQ(std::string(other[1].name), "Anonymous");

    // Into its own table, where the move overwrites the field it came from.
    table[8].score = 1;
    hiscore_insert(table, table[9].name, 2, 1);
    EXPECT_EQ(name_of(table[0]), sixteen);
    EXPECT_EQ(name_of(table[9]), "Anonymous");
}

TEST_F(GuardedTable, ALongNameFillsOnlyItsField)
{
    for (int k = 0; k < 9; ++k) table[k].score = 10;
    const HISCORE eighth = table[8];
    const std::string forty(40, 'L');
    hiscore_insert(table, forty.c_str(), 5, 7);  // the last place, at the page's end
    EXPECT_EQ(table[9].score, 5);
    EXPECT_EQ(table[9].ratio, 7);
    EXPECT_EQ(name_of(table[9]), forty.substr(0, 16));
    EXPECT_EQ(std::memcmp(&table[8], &eighth, sizeof eighth), 0);
}

TEST_F(GuardedTable, ALongFileFillsOnlyTheTable)
{
    char tmpl[] = "/tmp/zentrok-long-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> bytes(4000, 'Z');
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
    allegro_init();
    hiscore_load(table, tmpl);
    unlink(tmpl);
    EXPECT_EQ(name_of(table[9]), std::string(16, 'Z'));
}
