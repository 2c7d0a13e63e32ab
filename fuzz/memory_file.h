// The fuzz input as a file with a path, for loaders that open files by name:
// an anonymous memory file reached through /proc/self/fd.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("fuzz-input", 0))
    {
        if (fd_ < 0) return;
        size_t at = 0;
        while (at < size) {
            ssize_t n = write(fd_, data + at, size - at);
            if (n <= 0) {
                close(fd_);
                fd_ = -1;
                return;
            }
            at += size_t(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};
