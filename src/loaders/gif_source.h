// The bytes of a GIF file after its header: the open packfile, read through
// a few bytes held back. An image's data is read a whole sub-block at a
// time, but the bytes after its end code are read again as block
// introducers; the image reader hands them back here.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/allegro312.h"

struct GIF_SOURCE {
    PACKFILE* file;
    // Handed back, read before the file: at most the rest of one sub-block.
    uint8_t held[256];
    int held_at, held_count;
};

inline void gif_start_source(GIF_SOURCE& s, PACKFILE* file)
{
    s.file = file;
    s.held_at = s.held_count = 0;
}

inline int gif_getc(GIF_SOURCE& s)
{
    return s.held_at < s.held_count ? s.held[s.held_at++] : pack_getc(s.file);
}

// Little-endian, as pack_igetw: EOF when either byte is missing.
inline int gif_igetw(GIF_SOURCE& s)
{
    const int low = gif_getc(s);
    if (low == EOF) return EOF;
    const int high = gif_getc(s);
    if (high == EOF) return EOF;
    return high << 8 | low;
}

inline void gif_skip(GIF_SOURCE& s, int count)
{
    const int from_held = s.held_count - s.held_at < count ? s.held_count - s.held_at : count;
    s.held_at += from_held;
    if (count > from_held) pack_fseek(s.file, count - from_held);
}

// Up to count bytes into out; fewer where the file ends.
inline int gif_read(GIF_SOURCE& s, uint8_t* out, int count)
{
    const int from_held = s.held_count - s.held_at < count ? s.held_count - s.held_at : count;
    std::memcpy(out, s.held + s.held_at, size_t(from_held));
    s.held_at += from_held;
    if (count == from_held) return count;
    const long got = pack_fread(out + from_held, count - from_held, s.file);
    return from_held + (got > 0 ? int(got) : 0);
}

// Puts bytes back in front of whatever is still held. They are the unread
// end of a sub-block, itself read from the held bytes first, so the two
// together never exceed one sub-block.
inline void gif_unread(GIF_SOURCE& s, const uint8_t* bytes, int count)
{
    const int rest = s.held_count - s.held_at;
    if (count <= 0 || count + rest > int(sizeof s.held)) return;
    std::memmove(s.held + count, s.held + s.held_at, size_t(rest));
    std::memcpy(s.held, bytes, size_t(count));
    s.held_at = 0;
    s.held_count = count + rest;
}
