// The file operations under the score file: reading it only when it is a
// regular file (file_read.h), the lock that lets two copies of the game save one after the
// other, and, through the player's file writing (file_write.h), replacing it
// whole and removing a killed save's leftovers, said as the player is told.
#pragma once

#include <string>
#include <vector>

#include "platform/files/file_read.h"
#include "platform/files/file_write.h"

// Why the score file could not be used; empty when it could.
struct FILE_PROBLEM {
    std::string reason;  // "permission denied", "not a regular file", ...
    explicit operator bool() const { return !reason.empty(); }
};

// An exclusive advisory lock for the saves of one score file, held while it
// lives. Taken on "<target>.lock"; where that file cannot be made, on the
// score file itself (then no temporary file can be made there either, and
// saves rewrite it in place, keeping the locked file). Not held at all when
// neither opens, or after a few seconds of waiting for another copy.
class ScoreLock {
public:
    explicit ScoreLock(const std::string& target);
    ~ScoreLock();
    ScoreLock(const ScoreLock&) = delete;
    ScoreLock& operator=(const ScoreLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// A problem when something other than a regular file, or a file this
// process may not write, stands at target; none when nothing does.
FILE_PROBLEM check_replaceable(const std::string& target);

// write_file_whole of the bytes as target.
FILE_PROBLEM replace_file(const std::string& target, const FileBytes& bytes);

// Removes the leftovers of saves that were killed before their rename
// (remove_leftover_writes_of target), under the lock; nothing else.
void remove_stale_saves(const std::string& target);

// The name pattern of a save's temporary file, for the tests.
std::string save_temp_template(const std::string& target);
