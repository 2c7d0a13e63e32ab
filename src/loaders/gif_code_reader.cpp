/*
 * Feeds the LZW bit reader one sub-block at a time: starting loads the first byte, a used-up block
 * triggers the next read, and finishing returns unread bytes to the source.
 */
#include "loaders/gif_code_reader.h"

unsigned gif_next_block(GIF_CODE_READER& r)
{
    const int length = gif_getc(*r.source);
    if (length == EOF) {
        r.ran_out = true;
        return 0;
    }
    if (length == 0) {
        // An empty sub-block: the byte after it is taken as data all the same.
        r.block_length = r.block_taken = 0;
        const int byte = gif_getc(*r.source);
        if (byte == EOF) {
            r.ran_out = true;
            return 0;
        }
        return unsigned(byte);
    }
    const int got = gif_read(*r.source, r.block, length);
    if (got == 0) {
        r.ran_out = true;
        return 0;
    }
    r.block_length = got;
    r.block_taken = 1;
    return r.block[0];
}

void gif_start_codes(GIF_CODE_READER& r, GIF_SOURCE& source)
{
    r.source = &source;
    r.ran_out = false;
    r.bit_position = 0;
    r.block_length = 0;
    r.block_taken = 0;
    // Comes after the resets, because it may set ran_out and the block counts itself.
    r.accumulator = gif_next_block(r);
}

void gif_finish_codes(GIF_CODE_READER& r)
{
    if (r.ran_out) return;
    // With 10 bytes read and 4 taken, bytes 4 to 9 go back.
    gif_unread(*r.source, r.block + r.block_taken, r.block_length - r.block_taken);
    r.block_taken = r.block_length;
}
