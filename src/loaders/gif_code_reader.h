// The bit reader of a GIF image: variable-width LZW codes taken from the
// least significant bit of each data byte upwards, the bytes taken from the
// image's data sub-blocks.
#pragma once

#include <cstdint>

#include "loaders/gif_source.h"

struct GIF_CODE_READER {
    GIF_SOURCE* source;
    unsigned accumulator;  // the current data byte in the low 8 bits, room for two more
    int bit_position;      // 0 to 7 within the current byte
    uint8_t block[255];    // the current data sub-block, read whole
    int block_length;      // its length (shorter when the file ended inside it)
    int block_taken;       // bytes taken from it
    bool ran_out;          // the file ended while a byte was wanted
};

// Starts reading the data sub-blocks that follow the minimum code size: the
// first sub-block's length, then its first byte into the accumulator.
void gif_start_codes(GIF_CODE_READER& reader, GIF_SOURCE& source);

// Hands the bytes of the current sub-block that no code has reached back to
// the source, which reads them next: the data sub-blocks are not skipped.
void gif_finish_codes(GIF_CODE_READER& reader);

// The first byte of the next sub-block (0 once the file has ended, with
// ran_out set). A length of 0 gets no special meaning: the byte after it is
// data, and the next byte wanted is read as a length again.
unsigned gif_next_block(GIF_CODE_READER& reader);

// One byte of image data, taken from the sub-blocks in turn.
inline unsigned gif_fetch_byte(GIF_CODE_READER& r)
{
    if (r.block_taken < r.block_length) return r.block[r.block_taken++];
    return gif_next_block(r);
}

// The next code of the given width (1 to 12 bits), or -1 once the file has
// ended inside the data. A code that ends on a byte boundary makes the reader
// take the next byte at once. Inline: it runs once per code.
inline int gif_read_code(GIF_CODE_READER& r, int width)
{
    if (r.ran_out) return -1;
    const int end = r.bit_position + width;
    if (end > 8) r.accumulator |= gif_fetch_byte(r) << 8;
    if (end > 16) r.accumulator |= gif_fetch_byte(r) << 16;
    // A code whose bits the file no longer holds is not a code.
    if (r.ran_out) return -1;

    const int code = int((r.accumulator >> r.bit_position) & ((1u << width) - 1));
    if (end > 8) r.accumulator >>= 8;
    if (end > 16) r.accumulator >>= 8;
    r.bit_position = end % 8;
    // The code used up its last byte: the next one is taken now, even when
    // this was the end code. A file ending here still leaves a whole code.
    if (r.bit_position == 0) r.accumulator = gif_fetch_byte(r);
    return code;
}
