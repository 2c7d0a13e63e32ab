// The bit reader of a GIF image: variable-width LZW codes taken from the
// least significant bit of each data byte upwards, the bytes taken from the
// image's data sub-blocks one at a time.
#pragma once

#include "platform/allegro312.h"

struct GIF_CODE_READER {
    PACKFILE* file;
    unsigned accumulator;  // the current data byte in the low 8 bits, room for two more
    int bit_position;      // 0 to 7 within the current byte
    int block_length;      // length of the current data sub-block
    int block_taken;       // bytes taken from it
    bool ran_out;          // the file ended while a byte was wanted
};

// Starts reading the data sub-blocks that follow the minimum code size: the
// first sub-block's length, then its first byte into the accumulator.
void gif_start_codes(GIF_CODE_READER& reader, PACKFILE* file);

// The next code of the given width (1 to 12 bits), or -1 once the file has
// ended inside the data. A code that ends on a byte boundary makes the reader
// take the next byte at once.
int gif_read_code(GIF_CODE_READER& reader, int width);
