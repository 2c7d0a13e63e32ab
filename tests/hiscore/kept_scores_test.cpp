// The saves that keep every entry: two copies of the game saving one after
// the other, files that are not regular files, what a killed save leaves
// behind, a folder that refuses new files, and what the player is told.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "hiscore/hiscore.h"
#include "hiscore/score_file_io.h"
#include "score_bytes.h"

namespace fs = std::filesystem;

namespace {
using KeptScores = InTempFolder;

const Bytes kMinusOne = score_file(std::vector<Bytes>(10, record(-1, 0, "Anonymous")));

// A table as the game holds it: reset, then loaded from the path.
struct Copy {
    HISCORE table[kHiscoreEntries]{};
    explicit Copy(const char* path)
    {
        hiscore_reset(table);
        hiscore_load(table, path);
    }
};

// The bytes of the table's file after the given inserts into a table of -1s.
Bytes expected_after(std::initializer_list<std::pair<const char*, int32_t>> inserts)
{
    HISCORE t[kHiscoreEntries]{};
    for (HISCORE& e : t) {
        e.score = -1;
        std::memcpy(e.name, "Anonymous", 10);
    }
    for (const auto& [name, score] : inserts) hiscore_insert(t, name, score, 0);
    Bytes b = table_bytes(t);
    b.insert(b.begin(), {'0', '0', '1'});
    return b;
}

// Runs f in a child process as the unprivileged user nobody when this one
// is root (permissions do not stop root); returns the child's exit status.
int as_player(const std::function<int()>& f)
{
    if (geteuid() != 0) return f();
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        _exit(f());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}
}  // namespace

TEST_F(KeptScores, TwoCopiesKeepBothEntriesInEitherOrder)
{
    for (bool a_quits_first : {true, false}) {
        write_file("SCORE.DAT", kMinusOne);
        Copy a("SCORE.DAT"), b("SCORE.DAT");
        hiscore_insert(a.table, "AA", 5, 0);
        hiscore_save(a.table, "SCORE.DAT");
        hiscore_insert(b.table, "BB", 7, 0);
        hiscore_save(b.table, "SCORE.DAT");
        // B saved over A's entry without losing it, and shows both.
        const Bytes both = expected_after({{"AA", 5}, {"BB", 7}});
        EXPECT_EQ(read_file("SCORE.DAT"), both);
        EXPECT_EQ(table_bytes(b.table), Bytes(both.begin() + 3, both.end()));

        // The shutdown saves, in either order, keep both.
        Copy* order[2] = {&a, &b};
        if (!a_quits_first) std::swap(order[0], order[1]);
        for (Copy* c : order) hiscore_save(c->table, "SCORE.DAT");
        EXPECT_EQ(read_file("SCORE.DAT"), both) << a_quits_first;
        EXPECT_EQ(table_bytes(a.table), Bytes(both.begin() + 3, both.end()));
        fs::remove("SCORE.DAT");
    }
}

TEST_F(KeptScores, AnEntryIsAppliedAgainByTheInsertRuleOverAnotherCopysTable)
{
    // A's entry of 40 is saved; meanwhile B's file gained 50, 45 and 40s.
    write_file("SCORE.DAT", kMinusOne);
    Copy a("SCORE.DAT");
    hiscore_insert(a.table, "A40", 40, 1);
    std::vector<Bytes> others(10, record(-1, 0, "Anonymous"));
    others[0] = record(50, 0, "X50");
    others[1] = record(45, 0, "X45");
    others[2] = record(40, 0, "X40");
    write_file("SCORE.DAT", score_file(others));
    hiscore_save(a.table, "SCORE.DAT");
    const Bytes file = read_file("SCORE.DAT");
    EXPECT_STREQ(hiscore_name(a.table[3]).data(), "A40") << "below the equal 40";
    EXPECT_EQ(a.table[3].ratio, 1);
    EXPECT_EQ(Bytes(file.begin() + 3, file.end()), table_bytes(a.table));
    // Saved once: a later save does not enter it a second time.
    hiscore_save(a.table, "SCORE.DAT");
    EXPECT_EQ(read_file("SCORE.DAT"), file);
}

TEST_F(KeptScores, OnlyAKilledSavesTemporaryFilesAreRemovedAtStart)
{
    write_file("SCORE.DAT", kMinusOne);
    const std::vector<std::string> kept = {
        "SCORE.DAT",     "SCORE.DAT.saving-ab", "SCORE.DAT.saving-abcdefg",
        "SCORE.DAT.bak", "SCORE.DAT.aB3dE9",    "OTHER.DAT.saving-aB3dE9"};
    for (const std::string& name : kept) write_file(name, {'x'});
    write_file("SCORE.DAT.saving-aB3dE9", {'x'});
    fs::create_directory("SCORE.DAT.saving-Folder");  // not a file: kept
    Copy start("SCORE.DAT");
    std::vector<std::string> want = kept;
    want.push_back("SCORE.DAT.lock");
    want.push_back("SCORE.DAT.saving-Folder");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(listing(), want);
    // The pattern is the one the saves use.
    EXPECT_EQ(save_temp_template("SCORE.DAT"), "SCORE.DAT.saving-XXXXXX");
}

TEST_F(KeptScores, AnythingButARegularFileIsNeitherReadNorReplaced)
{
    fs::create_directory("dev");
    ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
    const bool own_device = geteuid() == 0 && mknod("dev/null", S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_symlink(own_device ? "dev/null" : "/dev/null", "device.dat");
    fs::create_directory("folder.dat");
    for (const char* path : {"fifo.dat", "device.dat", "folder.dat"}) {
        // A blocking open of the FIFO would never return: the alarm ends
        // the test instead of hanging it.
        alarm(10);
        Copy c(path);
        alarm(0);
        EXPECT_EQ(table_bytes(c.table), score_file(std::vector<Bytes>(10, default_record()), ""))
            << path;
        EXPECT_EQ(hiscore_save_problem(), "Scores not saved: not a regular file") << path;
        hiscore_insert(c.table, "Me", 3, 0);
        hiscore_save(c.table, path);
        EXPECT_EQ(hiscore_save_problem(), "Scores not saved: not a regular file") << path;
    }
    struct stat st {};
    EXPECT_TRUE(lstat("fifo.dat", &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_symlink("device.dat"));
    EXPECT_TRUE(stat("device.dat", &st) == 0 && S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_directory("folder.dat"));
    EXPECT_TRUE(fs::is_empty("folder.dat"));
}

TEST_F(KeptScores, AFolderThatRefusesNewFilesGetsTheFileRewrittenInPlace)
{
    fs::permissions(dir, fs::perms(0777));
    fs::create_directory("ro");
    write_file("ro/SCORE.DAT", kMinusOne);
    fs::permissions("ro/SCORE.DAT", fs::perms(0666));
    fs::permissions("ro", fs::perms(0555));
    struct stat before {};
    ASSERT_EQ(stat("ro/SCORE.DAT", &before), 0);
    const int status = as_player([] {
        Copy c("ro/SCORE.DAT");
        hiscore_insert(c.table, "InPlace", 9, 0);
        hiscore_save(c.table, "ro/SCORE.DAT");
        return hiscore_save_problem().empty() ? 0 : 1;
    });
    fs::permissions("ro", fs::perms(0755));
    EXPECT_EQ(status, 0) << "the save said it failed";
    EXPECT_EQ(read_file("ro/SCORE.DAT"), expected_after({{"InPlace", 9}}));
    struct stat st {};
    stat("ro/SCORE.DAT", &st);
    EXPECT_EQ(st.st_ino, before.st_ino) << "the same file, written over";
    EXPECT_EQ(listing("ro"), std::vector<std::string>{"SCORE.DAT"});
}

TEST_F(KeptScores, AReadOnlyFileIsKeptAndThePlayerTold)
{
    fs::permissions(dir, fs::perms(0777));
    write_file("SCORE.DAT", kMinusOne);
    fs::permissions("SCORE.DAT", fs::perms(0444));
    const int status = as_player([] {
        Copy c("SCORE.DAT");
        hiscore_insert(c.table, "Lost", 9, 0);
        hiscore_save(c.table, "SCORE.DAT");
        return hiscore_save_problem() == "Scores not saved: permission denied" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file("SCORE.DAT"), kMinusOne);

    // A later save that works clears the problem.
    fs::permissions("SCORE.DAT", fs::perms(0644));
    HISCORE t[kHiscoreEntries]{};
    hiscore_reset(t);
    hiscore_save(t, "nowhere/SCORE.DAT");
    EXPECT_EQ(hiscore_save_problem(), "Scores not saved: no such file or directory");
    hiscore_save(t, "SCORE.DAT");
    EXPECT_EQ(hiscore_save_problem(), "");
}
