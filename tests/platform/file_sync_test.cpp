// What the file writing asks of the disk, seen through fsync itself
// (fsync_spy): the folder a file lands in is synced once the file has its
// name there, so that the rename survives a power cut; and a write that
// fails after its new file exists (a sync that fails, a name already taken)
// leaves no new file behind and the old one as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fsync_spy.h"
#include "platform/files/file_write.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {
void write(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> temporaries(const fs::path& top)
{
    std::vector<std::string> found;
    for (auto& e : fs::recursive_directory_iterator(top))
        if (e.path().filename().string().find(".saving-") != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

using Writer = int (*)(const std::string&, const void*, size_t);

struct FileSync : TempFolder {
    void TearDown() override
    {
        fsync_spy::on_sync = nullptr;
        fsync_spy::file_sync_error = 0;
        TempFolder::TearDown();
    }
};
}  // namespace

TEST_F(FileSync, TheFolderIsSyncedOnceTheFileHasItsNameThere)
{
    struct Case {
        const char* what;
        Writer writer;
        std::function<void()> before;
        const char* path;      // what is written
        const char* lands_in;  // the file that gets the bytes
    };
    const Case cases[] = {
        {"a new file", write_file_whole, [] {}, "f", "f"},
        {"over an old file", write_file_whole, [] { write("f", "old"); }, "f", "f"},
        {"through a link into another folder", write_file_whole,
         [] {
             fs::create_directory("sub");
             write("sub/real", "old");
             fs::create_symlink("sub/real", "link");
         },
         "link", "sub/real"},
        {"a new file that replaces nothing (a replay)", write_new_file, [] {}, "r", "r"},
        {"a new file in another folder", write_new_file, [] { fs::create_directory("sub"); },
         "sub/r", "sub/r"},
    };
    const std::string bytes = "new bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory(dir / "case");
        fs::current_path(dir / "case");
        c.before();
        const fs::path folder = fs::path(c.lands_in).parent_path().empty()
                                    ? fs::path(".")
                                    : fs::path(c.lands_in).parent_path();
        struct stat want {};
        ASSERT_EQ(stat(folder.c_str(), &want), 0);
        // What the file held, each time its folder was synced.
        std::vector<std::string> at_folder_syncs;
        fsync_spy::on_sync = [&](int fd) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == want.st_dev &&
                st.st_ino == want.st_ino)
                at_folder_syncs.push_back(file_text(c.lands_in));
        };
        EXPECT_EQ(c.writer(c.path, bytes.data(), bytes.size()), 0);
        fsync_spy::on_sync = nullptr;
        EXPECT_EQ(file_text(c.lands_in), bytes);
        EXPECT_NE(std::find(at_folder_syncs.begin(), at_folder_syncs.end(), bytes),
                  at_folder_syncs.end())
            << "the folder was not synced after the file got its name (" << at_folder_syncs.size()
            << " syncs of it before)";
        fs::current_path(dir);
        fs::remove_all(dir / "case");
    }
}

TEST_F(FileSync, AWriteThatFailsAfterItsNewFileExistsLeavesNoNewFile)
{
    struct Case {
        const char* what;
        Writer writer;
        std::function<void()> before;
        int sync_error;  // what the file's sync fails with, or 0
        int result;
        const char* left;  // what the path then holds; null: nothing
    };
    const Case cases[] = {
        {"a failed sync of a new file", write_file_whole, [] {}, EIO, EIO, nullptr},
        {"a failed sync over an old file", write_file_whole, [] { write("f", "old"); }, ENOSPC,
         ENOSPC, "old"},
        {"a failed sync of a file that replaces nothing", write_new_file, [] {}, EIO, EIO, nullptr},
        {"a file already there", write_new_file, [] { write("f", "old"); }, 0, EEXIST, "old"},
        {"a link already there", write_new_file,
         [] {
             write("other", "old");
             fs::create_symlink("other", "f");
         },
         0, EEXIST, "old"},
        {"a link to nothing already there", write_new_file, [] { fs::create_symlink("none", "f"); },
         0, EEXIST, nullptr},
    };
    const std::string bytes = "new bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory(dir / "case");
        fs::current_path(dir / "case");
        c.before();
        const bool was_link = fs::is_symlink(fs::symlink_status("f"));
        fsync_spy::file_sync_error = c.sync_error;
        EXPECT_EQ(c.writer("f", bytes.data(), bytes.size()), c.result);
        fsync_spy::file_sync_error = 0;
        if (c.left) {
            EXPECT_EQ(file_text("f"), c.left);
        } else {
            EXPECT_FALSE(fs::exists("f"));
        }
        EXPECT_EQ(fs::is_symlink(fs::symlink_status("f")), was_link);
        EXPECT_EQ(temporaries(dir / "case"), std::vector<std::string>{});
        fs::current_path(dir);
        fs::remove_all(dir / "case");
    }
}
