/*
 * Gives a test a new folder under /tmp as its current folder. SetUp keeps the previous one in
 * home_, and TearDown goes back there before it opens up and deletes the folder.
 */
#include "temp_folder.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string file_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void open_up(const fs::path& top)
{
    fs::permissions(top, fs::perms::all);
    // The iterator hands out a folder before descending into it, so each is opened in time to be
    // read.
    for (auto& e : fs::recursive_directory_iterator(top))
        if (e.symlink_status().type() == fs::file_type::directory)
            fs::permissions(e.path(), fs::perms::all);
}

void TempFolder::SetUp()
{
    char tmpl[] = "/tmp/zentrok-files-XXXXXX";
    dir = mkdtemp(tmpl);
    // Open to all, for the cases run as another user.
    fs::permissions(dir, fs::perms::all);
    home_ = fs::current_path();
    fs::current_path(dir);
}

void TempFolder::TearDown()
{
    fs::current_path(home_);
    open_up(dir);
    fs::remove_all(dir);
}
