#include "loaders/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
constexpr int max_code_width = 12;
constexpr int table_size = 1 << max_code_width;  // every 12-bit code
constexpr int no_prefix = -1;                    // the single-pixel roots

struct STRING_ENTRY {
    int16_t prefix;
    uint8_t pixel;
    uint16_t length;
};

// Static, as one decode runs at a time. Entries above the roots keep what an
// earlier image left in them; valid data redefines an entry before it uses
// it, and nothing below reads outside the table or the buffer whatever the
// entries hold.
std::array<STRING_ENTRY, table_size> string_table;
std::array<uint8_t, table_size> string_buffer;

struct DECODER {
    int clear_code;
    int end_code;
    int next_free;
    int code_width;
    bool table_full;
};

void reset_codes(DECODER& d, int min_code_size)
{
    d.next_free = d.clear_code + 2;
    d.code_width = min_code_size + 1;
    d.table_full = false;
}

int string_length(const DECODER& d, int code)
{
    return code < d.clear_code ? 1 : std::min<int>(string_table[code].length, table_size);
}

// Writes the pixels of code's string into the buffer, walking the prefix
// links from its last pixel back to its first, and returns its length. The
// walk stops after the stated length, so a chain that is longer than stated
// or loops back on itself cannot run on; a chain that ends early leaves the
// front of the buffer as it was.
int build_string(const DECODER& d, int code)
{
    if (code < d.clear_code) {
        string_buffer[0] = uint8_t(code);
        return 1;
    }
    const int length = string_length(d, code);
    int link = code;
    for (int i = length - 1; i >= 0 && link >= 0; --i) {
        string_buffer[i] = string_table[link].pixel;
        link = string_table[link].prefix;
    }
    return length;
}

void emit(GIF_PEN& pen, int length)
{
    // Data that runs on far past the image costs no time.
    if (gif_pen_below_bitmap(pen)) return;
    for (int i = 0; i < length; ++i) gif_plot(pen, string_buffer[i]);
}

void add_entry(DECODER& d, int prefix, uint8_t pixel, int length)
{
    if (d.table_full) return;
    string_table[d.next_free] = {int16_t(prefix), pixel, uint16_t(std::min(length, table_size))};
    ++d.next_free;
    if (d.next_free < 1 << d.code_width) return;
    ++d.code_width;
    if (d.code_width > max_code_width) {
        d.code_width = max_code_width;
        d.table_full = true;
    }
}

// The first code after a clear code: further clear codes change nothing, and
// the end code ends the image. -1 when the image is over.
int first_code(GIF_CODE_READER& reader, const DECODER& d)
{
    int code;
    do code = gif_read_code(reader, d.code_width);
    while (code == d.clear_code);
    return code == d.end_code ? -1 : code;
}
}  // namespace

void gif_decode_image(GIF_CODE_READER& reader, GIF_PEN& pen, int min_code_size)
{
    DECODER d;
    d.clear_code = 1 << min_code_size;
    d.end_code = d.clear_code + 1;
    for (int i = 0; i < d.clear_code; ++i) string_table[i] = {no_prefix, uint8_t(i), 1};
    reset_codes(d, min_code_size);

    int old = first_code(reader, d);
    if (old < 0) return;
    emit(pen, build_string(d, old));
    for (;;) {
        const int code = gif_read_code(reader, d.code_width);
        if (code < 0 || code == d.end_code) return;
        if (code == d.clear_code) {
            reset_codes(d, min_code_size);
            old = first_code(reader, d);
            if (old < 0) return;
            emit(pen, build_string(d, old));
            continue;
        }
        const int old_length = string_length(d, old);
        if (code < d.next_free) {
            const int length = build_string(d, code);
            emit(pen, length);
            add_entry(d, old, string_buffer[0], old_length + 1);
        } else {
            // Not yet in the table (normally the entry being defined): old's
            // string followed by its own first pixel.
            const int length = std::min(build_string(d, old), table_size - 1);
            string_buffer[length] = string_buffer[0];
            emit(pen, length + 1);
            add_entry(d, old, string_buffer[0], old_length + 1);
        }
        old = code;
    }
}
