#include "loaders/gif_code_reader.h"

namespace {
// One byte of image data. A sub-block whose bytes have all been taken is
// followed by the next length byte; a length of 0 gets no special meaning,
// so the data simply runs on into whatever follows.
unsigned fetch_byte(GIF_CODE_READER& r)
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
}  // namespace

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

int gif_read_code(GIF_CODE_READER& r, int width)
{
    if (r.ran_out) return -1;
    const int end = r.bit_position + width;
    if (end > 8) r.accumulator |= fetch_byte(r) << 8;
    if (end > 16) r.accumulator |= fetch_byte(r) << 16;
    // A code whose bits the file no longer holds is not a code.
    if (r.ran_out) return -1;

    const int code = int((r.accumulator >> r.bit_position) & ((1u << width) - 1));
    if (end > 8) r.accumulator >>= 8;
    if (end > 16) r.accumulator >>= 8;
    r.bit_position = end % 8;
    // The code used up its last byte: the next one is taken now, even when
    // this was the end code. A file ending here still leaves a whole code.
    if (r.bit_position == 0) r.accumulator = fetch_byte(r);
    return code;
}
