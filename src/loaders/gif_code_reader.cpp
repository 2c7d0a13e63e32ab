#include "loaders/gif_code_reader.h"

// A sub-block whose bytes have all been taken is followed by the next length
// byte; a length of 0 gets no special meaning, so the data simply runs on
// into whatever follows.
unsigned gif_fetch_byte(GIF_CODE_READER& r)
{
    if (r.block_taken >= r.block_length) {
        int length = pack_getc(r.file);
        if (length == EOF) {
            r.ran_out = true;
            return 0;
        }
        r.block_length = length;
        r.block_taken = 0;
    }
    int byte = pack_getc(r.file);
    if (byte == EOF) {
        r.ran_out = true;
        return 0;
    }
    ++r.block_taken;
    return unsigned(byte);
}

void gif_start_codes(GIF_CODE_READER& r, PACKFILE* file)
{
    r.file = file;
    r.ran_out = false;
    r.bit_position = 0;
    r.block_length = 0;
    r.block_taken = 0;
    int length = pack_getc(file);
    int byte = pack_getc(file);
    if (length == EOF || byte == EOF) {
        r.ran_out = true;
        return;
    }
    r.block_length = length;
    r.accumulator = unsigned(byte);
    r.block_taken = 1;
}
