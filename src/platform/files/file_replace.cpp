/*
 * Makes a folder chain one prefix at a time, and swaps in a file's new contents by renaming a
 * finished temporary file.
 */
#include "platform/files/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool make_folders(const std::string& dir)
{
    // "/a/b" yields "/a", then "/a/b"; starting at 1 skips the empty prefix before a leading
    // slash.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir gives for a plain file, so the end result is checked here.
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

bool replace_file_whole(const std::string& target, const void* data, size_t size, mode_t mode)
{
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = write(fd, data, size) == ssize_t(size);
    int saved = errno;
    // mkstemp creates the file as 0600, so the wanted mode is set before the rename.
    ok = fchmod(fd, mode) == 0 && ok;
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return true;
    saved = errno ? errno : saved;
    unlink(temp.c_str());
    errno = saved;
    return false;
}
