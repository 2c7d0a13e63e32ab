#include "platform/files/library_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_read.h"
#include "platform/files/file_write.h"

namespace {
DATA_OPEN_FAILURE last_failure;

// The same file under its /proc name as at fd: /proc is there, and the name
// leads where the descriptor does.
bool proc_name_works(const std::string& name, int fd)
{
    struct stat by_name {
    }, by_fd{};
    return stat(name.c_str(), &by_name) == 0 && fstat(fd, &by_fd) == 0 &&
           by_name.st_dev == by_fd.st_dev && by_name.st_ino == by_fd.st_ino;
}

}  // namespace

bool library_takes_path(const std::string& path)
{
    // Half the library's buffers: it joins folders and names in them.
    constexpr size_t kLibraryBuffer = 1024;
    if (path.size() >= kLibraryBuffer / 2) return false;
    for (unsigned char c : path)
        if (c < 0x20 || c >= 0x7f || c == '#') return false;
    return true;
}

LibraryFile::LibraryFile(const std::string& path)
{
    ReadResult why = ReadResult::read;
    fd_ = open_regular_file(path, why);
    if (fd_ < 0) {
        error_ = why == ReadResult::not_regular ? kNotRegularFile : errno;
        return;
    }
    name_ = "/proc/self/fd/" + std::to_string(fd_);
    if (proc_name_works(name_, fd_)) return;
    // Without /proc, a path the library can take is handed as it is.
    if (library_takes_path(path)) {
        name_ = path;
        return;
    }
    close(fd_);
    fd_ = -1;
    error_ = ENAMETOOLONG;
}

LibraryFile::~LibraryFile()
{
    if (fd_ >= 0) close(fd_);
}

const DATA_OPEN_FAILURE& last_data_open_failure() { return last_failure; }

void note_data_open_failure(const std::string& path, int error) { last_failure = {path, error}; }

std::string data_open_error_text(int error)
{
    if (error == ENAMETOOLONG) return "the path is too long";
    return write_error_text(error);
}
