// The player's own files: their folders, and replacing a file as a whole
// (the bytes go to a new file beside it, which is synced and renamed over
// it, so a reader, a crash or a kill finds the old file or the new one,
// never a part of either).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Makes dir and every missing folder above it, each private to the player
// (0700). True when dir is a folder afterwards; otherwise errno says why.
bool make_folders(const std::string& dir);

// Writes size bytes of data as target, with the given mode. On failure the
// old file (if any) is as it was, no temporary file is left, and errno says
// why. The folder must exist.
bool replace_file_whole(const std::string& target, const void* data, size_t size, mode_t mode);
