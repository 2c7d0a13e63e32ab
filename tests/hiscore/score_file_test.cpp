// SCORE.DAT: what a fresh start writes, what a load takes from files of every
// length, and that a save replaces the old file only once the new one is
// complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "hiscore/hiscore.h"
#include "score_bytes.h"

namespace fs = std::filesystem;

namespace {
using ScoreFile = InTempFolder;

// Ten records that a default table would never hold, with bytes after the
// names' terminators and one name field without any zero byte.
std::vector<Bytes> odd_records()
{
    std::vector<Bytes> r;
    r.push_back(record(1000, 100, std::string("Bob\0teenchars\0\x01\xff", 16)));
    r.push_back(record(-1, -7, std::string("XXXXXXXXXXXXXXXX", 16)));
    r.push_back(record(INT32_MIN, INT32_MAX, std::string("\xe9t\xe9\0", 4)));
    r.push_back(record(0x01020304, 0, "Anonymous"));
    for (int k = 4; k < 10; ++k) r.push_back(record(50 - k, k, "Name" + std::to_string(k)));
    return r;
}
}  // namespace

TEST_F(ScoreFile, FreshStartWritesTheDefaultFile)
{
    static HISCORE table[kHiscoreEntries]{};  // all zero, as before the first reset
    hiscore_reset(table);
    hiscore_load(table, "SCORE.DAT");
    hiscore_save(table, "SCORE.DAT");

    Bytes file = read_file("SCORE.DAT");
    ASSERT_EQ(file.size(), 243u);
    EXPECT_EQ(file, score_file(std::vector<Bytes>(10, default_record())));
    // Beside it the lock file that the saves of two copies take turns on.
    EXPECT_EQ(listing(), (std::vector<std::string>{"SCORE.DAT", "SCORE.DAT.lock"}));
}

TEST_F(ScoreFile, SaveThenLoadKeepsEveryByte)
{
    HISCORE saved[kHiscoreEntries]{};
    hiscore_reset(saved);
    write_file("SCORE.DAT", score_file(odd_records()));
    hiscore_load(saved, "SCORE.DAT");
    fs::remove("SCORE.DAT");

    hiscore_save(saved, "SCORE.DAT");
    Bytes file = read_file("SCORE.DAT");
    EXPECT_EQ(file, score_file(odd_records()));
    // Little-endian whatever the machine: 0x01020304 is 04 03 02 01.
    const unsigned char le[4] = {4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(file.data() + 3 + 24 * 3, le, 4), 0);

    HISCORE loaded[kHiscoreEntries]{};
    hiscore_reset(loaded);
    hiscore_load(loaded, "SCORE.DAT");
    EXPECT_EQ(std::memcmp(loaded, saved, sizeof saved), 0);
    EXPECT_EQ(loaded[2].score, INT32_MIN);
    EXPECT_EQ(loaded[2].ratio, INT32_MAX);
}

TEST_F(ScoreFile, FilesOfEveryLengthAndHeader)
{
    const std::vector<Bytes> odd = odd_records();
    const Bytes full = score_file(odd);
    std::vector<Bytes> defaults(10, default_record());

    // The 100-byte file: entries 0 to 3 whole, then the lowest byte of entry
    // 4's score.
    Bytes hundred(full.begin(), full.begin() + 99);
    hundred.push_back(0xAB);
    std::vector<Bytes> hundred_table = defaults;
    for (int k = 0; k < 4; ++k) hundred_table[size_t(k)] = odd[size_t(k)];
    hundred_table[4] = record(0xAB, 0, "Anonymous");

    Bytes longer = full;
    longer.insert(longer.end(), 57, 0x5A);

    struct Case {
        const char* what;
        Bytes file;
        std::vector<Bytes> table;
    };
    const Case cases[] = {
        {"empty", {}, defaults},
        {"two bytes", {'0', '0'}, defaults},
        {"header only", {'0', '0', '1'}, defaults},
        {"100 bytes", hundred, hundred_table},
        {"complete", full, odd},
        {"longer", longer, odd},
        {"wrong header",
         score_file(odd,
                    "\xff"
                    "Z9"),
         odd},
    };
    for (const Case& c : cases) {
        write_file("SCORE.DAT", c.file);
        HISCORE table[kHiscoreEntries]{};
        hiscore_reset(table);
        hiscore_load(table, "SCORE.DAT");
        EXPECT_EQ(table_bytes(table), score_file(c.table, "")) << c.what;

        // The next save writes the correct header and exactly 243 bytes.
        hiscore_save(table, "SCORE.DAT");
        EXPECT_EQ(read_file("SCORE.DAT"), score_file(c.table)) << c.what;
    }
}

TEST_F(ScoreFile, NoFileOrAnUnreadableOneKeepsTheTable)
{
    HISCORE table[kHiscoreEntries]{};
    hiscore_reset(table);
    table[0].score = 77;
    hiscore_load(table, "SCORE.DAT");
    fs::create_directory("Folder.dat");  // opens, but reads nothing
    hiscore_load(table, "FOLDER.DAT");
    EXPECT_EQ(table[0].score, 77);
    Bytes rest = table_bytes(table);
    EXPECT_EQ(Bytes(rest.begin() + 24, rest.end()),
              score_file(std::vector<Bytes>(9, default_record()), ""));
}

TEST_F(ScoreFile, NamesMatchWithoutRegardToCase)
{
    write_file("score.dat", score_file(odd_records()));
    HISCORE table[kHiscoreEntries]{};
    hiscore_reset(table);
    hiscore_load(table, "SCORE.DAT");
    EXPECT_EQ(table[0].score, 1000);

    table[0].score = 1001;
    hiscore_save(table, "SCORE.DAT");
    EXPECT_EQ(listing(), (std::vector<std::string>{"score.dat", "score.dat.lock"}));
    EXPECT_EQ(read_file("score.dat")[3], 0xE9);  // 1001 = 0x3E9
}

TEST_F(ScoreFile, ReplacingKeepsTheFilesModeAndLink)
{
    HISCORE table[kHiscoreEntries]{};
    hiscore_reset(table);

    write_file("SCORE.DAT", {'o', 'l', 'd'});
    fs::permissions("SCORE.DAT", fs::perms(0640));
    hiscore_save(table, "SCORE.DAT");
    EXPECT_EQ(fs::status("SCORE.DAT").permissions(), fs::perms(0640));

    // A score file kept elsewhere through a link stays there.
    fs::create_directory("keep");
    write_file("keep/scores", {'o', 'l', 'd'});
    fs::remove("SCORE.DAT");
    fs::create_symlink("keep/scores", "SCORE.DAT");
    hiscore_save(table, "SCORE.DAT");
    EXPECT_TRUE(fs::is_symlink("SCORE.DAT"));
    EXPECT_EQ(read_file("keep/scores").size(), 243u);
    EXPECT_EQ(listing("keep"), (std::vector<std::string>{"scores", "scores.lock"}));
}

TEST_F(ScoreFile, AFailedSaveKeepsTheOldFile)
{
    HISCORE table[kHiscoreEntries]{};
    hiscore_reset(table);
    table[0].score = 5;
    const Bytes old = score_file(odd_records());

    struct Case {
        const char* what;
        const char* path;
        void (*prepare)();
        void (*undo)();
    };
    static rlimit saved_limit;
    const Case cases[] = {
        // The disk fills after 100 bytes: the new file comes out short.
        {"short write", "SCORE.DAT",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &saved_limit);
             rlimit small = saved_limit;
             small.rlim_cur = 100;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [] {
             setrlimit(RLIMIT_FSIZE, &saved_limit);
             signal(SIGXFSZ, SIG_DFL);
         }},
        // A folder where nothing may be created gets the file rewritten in
        // place instead (kept_scores_test).
        // A file that may not be written is not replaced either.
        {"read-only file", "rofile/SCORE.DAT",
         [] { fs::permissions("rofile/SCORE.DAT", fs::perms(0444)); },
         [] { fs::permissions("rofile/SCORE.DAT", fs::perms(0644)); }},
        // The new file cannot take the old one's place.
        {"in the way", "busy/SCORE.DAT", [] {}, [] {}},
    };
    fs::create_directory("rofile");
    fs::create_directories("busy/SCORE.DAT");
    write_file("busy/SCORE.DAT/inside", old);

    for (const Case& c : cases) {
        bool root_can_write = std::string(c.what).rfind("read-only", 0) == 0 && geteuid() == 0;
        if (root_can_write) continue;  // permissions do not stop root
        fs::path folder = fs::path(c.path).parent_path();
        if (!fs::is_directory(c.path)) write_file(c.path, old);
        std::vector<std::string> before = listing(folder);

        c.prepare();
        hiscore_save(table, c.path);
        c.undo();

        if (fs::is_directory(c.path))
            EXPECT_EQ(read_file(fs::path(c.path) / "inside"), old) << c.what;
        else
            EXPECT_EQ(read_file(c.path), old) << c.what;
        // The lock file of the saves may be new; nothing else is.
        std::vector<std::string> after = listing(folder);
        after.erase(std::remove(after.begin(), after.end(), "SCORE.DAT.lock"), after.end());
        before.erase(std::remove(before.begin(), before.end(), "SCORE.DAT.lock"), before.end());
        EXPECT_EQ(after, before) << c.what << ": no file left behind";
        EXPECT_EQ(table[0].score, 5);
    }

    // A folder that does not exist: nothing is written anywhere.
    hiscore_save(table, "nowhere/SCORE.DAT");
    EXPECT_FALSE(fs::exists("nowhere"));
}
