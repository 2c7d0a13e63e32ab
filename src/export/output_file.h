// The file an export writes: a new file beside the one asked for, renamed
// over it only once it is whole, so that a failed or interrupted export
// leaves no partial file and an old file of that name as it was.
#pragma once

#include <string>

class OutputFile {
public:
    // Makes the new file; an empty text, or why it cannot be written.
    std::string open(const std::string& path);
    int fd() const { return fd_; }
    // Syncs, closes and renames it into place; an empty text, or why not
    // (and the new file is gone).
    std::string commit();
    // Removes the new file (also on an interrupting signal).
    void discard();
    ~OutputFile() { discard(); }

private:
    std::string path_, temp_;
    int fd_ = -1;
};
