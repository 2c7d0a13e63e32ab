// A data file as the game library is handed it. The library's packfile
// layer copies a name into buffers of 1024 bytes (a longer one overruns
// them), cuts it at its first '#' (the separator of "FILE#Object"), converts
// it from the text format (bytes above 127 do not come through), and its
// open() waits for ever on a FIFO. So the library never gets the path: the
// file is opened here, only when it is a regular file and without waiting,
// and the library is handed "/proc/self/fd/N", a short name of ASCII that
// opens the very same file, whatever folder it is in.
#pragma once

#include <string>

class LibraryFile {
public:
    explicit LibraryFile(const std::string& path);
    ~LibraryFile();
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Why it could not be opened: kNotRegularFile (file_write.h) or an errno
    // value; 0 when it was.
    int error() const { return error_; }
    int fd() const { return fd_; }
    // The name to hand the library while this lives.
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::string name_;
};

// True for a path the library reads as it is: short, ASCII, no '#'.
bool library_takes_path(const std::string& path);

// The last data file the library could not be handed, and why: what the
// start-up check says about a file that is there but cannot be opened.
struct DATA_OPEN_FAILURE {
    std::string path;
    int error = 0;  // 0: none yet
};
const DATA_OPEN_FAILURE& last_data_open_failure();
void note_data_open_failure(const std::string& path, int error);

// The words for an error of LibraryFile: "not a regular file", "the path is
// too long", or the errno value's text.
std::string data_open_error_text(int error);
