// The player's file writing, once for all of its callers: where the bytes
// land, what the old file keeps, what is refused, when the file is written
// over in place, and which leftovers the removal takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files/file_write.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {
constexpr uid_t kNobody = 65534;

void write(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

struct stat stat_of(const fs::path& p)
{
    struct stat st {};
    stat(p.c_str(), &st);
    return st;
}

mode_t plain_create_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// f's result in a child process that runs as nobody when this one is root
// (root may write anything, so the refusals need another user).
int as_player(const std::function<int()>& f)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(254);
        const int r = f();
        _exit(r == kNotRegularFile ? 255 : r);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 253;
    return code == 255 ? kNotRegularFile : code;
}

struct FileWrite : TempFolder {
    // The names in the case's folder (and its sub-folders) that a write's new
    // file would have.
    std::vector<std::string> temporaries() const
    {
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().filename().string().find(".saving-") != std::string::npos)
                found.push_back(e.path().string());
        return found;
    }
};
}  // namespace

TEST_F(FileWrite, EachKindOfPathGetsItsBytesOrIsLeftAlone)
{
    constexpr mode_t kPlain = 01000;  // stands for a plain create's mode
    struct Case {
        const char* what;
        std::function<void()> before;  // run in the case's own folder
        const char* path;              // what is written
        const char* lands_in;          // where the new bytes must be; null: nowhere
        int result;                    // 0, kNotRegularFile or an errno value
        mode_t mode = 0;               // of lands_in afterwards; 0: not looked at
        bool in_place = false;         // the old file, written over (its inode stays)
        bool as_player = false;        // run as another user when the tests run as root
        bool needs_root = false;       // sets up another user's file
    };
    const Case cases[] = {
        {"a new file", [] {}, "f", "f", 0, kPlain},
        {"an old file keeps its mode",
         [] {
             write("f", "old");
             fs::permissions("f", fs::perms(0640));
         },
         "f", "f", 0, 0640},
        {"through a link the link stays",
         [] {
             write("real", "old");
             fs::create_symlink("real", "link");
         },
         "link", "real", 0},
        {"through a link to a file not there yet",
         [] {
             fs::create_directory("sub");
             fs::create_symlink("sub/new", "link");
         },
         "link", "sub/new", 0, kPlain},
        {"through a chain of links",
         [] {
             write("real", "old");
             fs::create_symlink("real", "two");
             fs::create_symlink("two", "one");
         },
         "one", "real", 0},
        {"a loop of links",
         [] {
             fs::create_symlink("a", "b");
             fs::create_symlink("b", "a");
         },
         "a", nullptr, ELOOP},
        {"a folder where the file would be", [] { fs::create_directory("f"); }, "f", nullptr,
         kNotRegularFile},
        {"a FIFO where the file would be", [] { mkfifo("f", 0666); }, "f", nullptr,
         kNotRegularFile},
        {"no folder for it", [] {}, "none/f", nullptr, ENOENT},
        {"a file the player may not write",
         [] {
             write("f", "old");
             fs::permissions("f", fs::perms(0444));
         },
         "f", nullptr, EACCES, 0, false, true},
        {"a read-only folder holding a writable file",
         [] {
             fs::create_directory("ro");
             write("ro/f", "old and longer");
             fs::permissions("ro/f", fs::perms(0666));
             fs::permissions("ro", fs::perms(0555));
         },
         "ro/f", "ro/f", 0, 0666, true, true},
        {"another player's file keeps its owner",
         [] {
             write("f", "old");
             fs::permissions("f", fs::perms(0666));
         },
         "f", "f", 0, 0666, true, true, true},
    };
    const std::string bytes = "new bytes";
    for (const Case& c : cases) {
        if (c.needs_root && geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        fs::create_directory(dir / "case");
        fs::permissions(dir / "case", fs::perms::all);
        fs::current_path(dir / "case");
        c.before();
        const struct stat before = stat_of(c.lands_in ? c.lands_in : c.path);
        const bool link = fs::is_symlink(fs::symlink_status(c.path));
        auto run = [&] { return write_file_whole(c.path, bytes.data(), bytes.size()); };
        alarm(10);  // a write that opened the FIFO would hang
        const int result = c.as_player ? as_player(run) : run();
        alarm(0);
        EXPECT_EQ(result, c.result);
        if (c.lands_in) {
            EXPECT_EQ(file_text(c.lands_in), bytes);
            const struct stat after = stat_of(c.lands_in);
            const mode_t mode = c.mode == kPlain ? plain_create_mode() : c.mode;
            if (mode != 0) {
                EXPECT_EQ(after.st_mode & 07777, mode);
            }
            EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
            if (before.st_ino != 0) {
                EXPECT_EQ(after.st_uid, before.st_uid) << "the owner is kept";
            }
        } else if (fs::symlink_status(c.path).type() == fs::file_type::regular) {
            EXPECT_NE(file_text(c.path), bytes);
        }
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(c.path)), link) << "a link stays a link";
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        fs::current_path(dir);
        open_up(dir / "case");
        fs::remove_all(dir / "case");
    }
}

TEST_F(FileWrite, TheRemovalTakesOnlyLeftoversThatNoRunningWriteHolds)
{
    for (const char* name : {"f", "f.saving-aB3dE9", "f.saving-Held01", "f.saving-ab",
                             "f.saving-abcdefg", "f.bak", "f.aB3dE9", "g.saving-aB3dE9"})
        write(name, "x");
    fs::create_directory("f.saving-Folder");
    fs::create_symlink("f", "f.saving-Link01");
    // A write in progress (in another copy of the game) holds its file.
    const int held = open("f.saving-Held01", O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    std::vector<std::string> found = leftover_writes_of("f");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"./f.saving-Held01", "./f.saving-aB3dE9"}));
    remove_leftover_writes_of("f");
    EXPECT_FALSE(fs::exists("f.saving-aB3dE9"));
    EXPECT_TRUE(fs::exists("f.saving-Held01")) << "a running write's file stays";
    EXPECT_TRUE(fs::exists("g.saving-aB3dE9")) << "another file's leftover stays";
    remove_leftover_writes_in(".");
    EXPECT_FALSE(fs::exists("g.saving-aB3dE9")) << "in a folder of the player's, every file's";
    close(held);

    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"f", "f.aB3dE9", "f.bak", "f.saving-Folder",
                                              "f.saving-Held01", "f.saving-Link01", "f.saving-ab",
                                              "f.saving-abcdefg"}));
    EXPECT_EQ(write_temp_template("f"), "f.saving-XXXXXX");
}
