// Writing one of the player's files (the score file, the settings, a
// replay, the copied-in score file) as a whole, so that a reader, a crash
// or a kill finds the old file or the new one, never a part of either:
//
//  - the path is followed through symbolic links, also one to a file that is
//    not there yet, and the file they end in is written; the links stay;
//  - the bytes go to a new file beside it, "<name>.saving-" and six letters
//    or digits, which gets the old file's mode (a new file's mode is a plain
//    create's: 0666 less the umask) and owner, is synced, renamed over the
//    old one, and the folder is synced;
//  - where no new file can be made there (a read-only folder holding a
//    writable file) or the owner cannot be kept, the old file is written
//    over in place instead: all the bytes, then synced;
//  - something other than a regular file at the path, or a file this process
//    may not write, is left alone.
//
// A write holds a lock on its new file while it lives, so that the removal
// of a killed write's leftovers (below), which every subsystem runs for its
// own files at start-up, never takes the file of a write still running in
// another copy of the game.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Makes dir and every missing folder above it, each private to the player
// (0700). True when dir is a folder afterwards; otherwise errno says why.
bool make_folders(const std::string& dir);

// The file a write of path lands in: the end of the chain of symbolic links
// at path (relative ones taken from their own folder), or path itself.
std::string write_target(const std::string& path);

// What stands in the way of a write: 0 when nothing does, kNotRegularFile,
// or an errno value (EACCES for a file this process may not write).
constexpr int kNotRegularFile = -1;
int write_refusal(const std::string& path);
// "not a regular file", or the errno value's text.
std::string write_error_text(int error);
// The same beginning in lower case, to follow a colon ("Scores not saved: ...").
std::string write_error_phrase(int error);

// Writes size bytes as the file at path, as above; the folder must exist.
// Returns 0, or what write_refusal returns, or the errno of the failure; on
// failure the old file is as it was (but for a failing write in place) and
// no new file is left.
int write_file_whole(const std::string& path, const void* data, size_t size);

// Writes size bytes as a new file at path, as above, but never over another
// file: where something is already there (also a link), it stays as it was
// and EEXIST is returned, so that two copies of the game that choose one
// name keep both files. 0, or the errno of the failure; no new file is left.
int write_new_file(const std::string& path, const void* data, size_t size);

// The name pattern of a write's new file, as mkstemp takes it.
std::string write_temp_template(const std::string& target);

// The regular files beside the file a write of path lands in that look like
// a write's new file for it.
std::vector<std::string> leftover_writes_of(const std::string& path);
// Removes those of them that no running write holds: what writes killed
// before their rename left behind.
void remove_leftover_writes_of(const std::string& path);
// The same for every file of a folder that is the player's alone.
void remove_leftover_writes_in(const std::string& folder);
