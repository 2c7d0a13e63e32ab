// Reading a file the program did not make itself (the player's files, a
// replay named on the command line) as a bounded number of bytes, never
// waiting: only a regular file is opened and read. A FIFO would block
// open() or read() for ever, a device (/dev/zero) never ends, a folder
// cannot be read at all.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

using FileBytes = std::vector<unsigned char>;

enum class ReadResult { read, absent, unreadable, not_regular };

// Opens path for reading when it is a regular file, without waiting for a
// FIFO's other end or making a terminal ours. The descriptor, or -1 with
// why set (and errno, for absent and unreadable).
int open_regular_file(const std::string& path, ReadResult& why);

// Reads up to size bytes from fd, as many as there are: the count read, or
// -1 with errno on a read error.
ssize_t read_up_to(int fd, void* data, size_t size);

// Reads at most max_bytes of path into out.
ReadResult read_regular_file(const std::string& path, size_t max_bytes, FileBytes& out);
