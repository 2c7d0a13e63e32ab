// File names as DOS matched them: without regard to letter case, and
// relative to the game's own folder (its data folder, data_folder.h).
#pragma once

#include <string>

// Returns the name with its file part (everything before a '#', which names
// an object inside a datafile) replaced by the spelling found on disk, each
// folder of its path looked up in its parent without regard to case. A part
// that matches nothing exactly or otherwise is kept as given, so opening the
// result fails as it would have. A relative name is taken inside the data
// folder when one is set.
std::string dos_name(const char* name);

// The same, in its two parts: the file's path as found, and the object part
// ("#Object", or empty). The data folder's path may hold a '#' of its own.
struct DOS_NAME {
    std::string file;
    std::string object;
};
DOS_NAME dos_name_parts(const char* name);
