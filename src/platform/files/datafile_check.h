// A datafile is walked by the game library's own lookup of "FILE#Object"
// without any bounds: a NAME property longer than its 512-byte buffer
// overwrites the stack, a negative size seeks backwards into wild reads.
// This checks a datafile's layout before the library is let at it.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes (the datafile after the library's packfile header, so
// starting with "ALL.") are a list of objects each of whose property and
// object sizes lies within the bytes, with names that fit the library's
// buffer, and objects stored as they are or compressed each on its own to
// unpack to no more than 64 MiB.
bool datafile_layout_ok(const uint8_t* bytes, size_t size);

// The same for a datafile on disk, read through the packfile layer as the
// lookup reads it; false when it cannot be read. Remembers the answer for
// a file that has not changed since.
class LibraryFile;
bool datafile_file_ok(const LibraryFile& file);
bool datafile_file_ok(const char* path);

// Forgets the remembered answers (a file rewritten within one timestamp
// tick looks unchanged).
void datafile_forget_checks();
