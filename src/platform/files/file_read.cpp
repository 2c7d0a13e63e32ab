#include "platform/files/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Open flags that never wait for a FIFO's other end or make a terminal ours.
constexpr int kSafeOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
}  // namespace

int open_regular_file(const std::string& path, ReadResult& why)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        why = errno == ENOENT ? ReadResult::absent : ReadResult::unreadable;
        return -1;
    }
    // Not opened at all: opening a device may do something of its own.
    if (!S_ISREG(st.st_mode)) {
        why = ReadResult::not_regular;
        return -1;
    }
    int fd = open(path.c_str(), O_RDONLY | kSafeOpen);
    if (fd < 0) {
        why = errno == ENOENT ? ReadResult::absent : ReadResult::unreadable;
        return -1;
    }
    // The path may have been swapped between the stat and the open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = ReadResult::not_regular;
        return -1;
    }
    why = ReadResult::read;
    return fd;
}

ssize_t read_up_to(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += size_t(n);
    }
    return ssize_t(got);
}

ReadResult read_regular_file(const std::string& path, size_t max_bytes, FileBytes& out)
{
    out.clear();
    ReadResult why = ReadResult::read;
    int fd = open_regular_file(path, why);
    if (fd < 0) return why;
    out.resize(max_bytes);
    ssize_t got = read_up_to(fd, out.data(), max_bytes);
    close(fd);
    if (got < 0) {
        out.clear();
        return ReadResult::unreadable;
    }
    out.resize(size_t(got));
    return ReadResult::read;
}
