#include "loaders/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
constexpr int max_code_width = 12;
constexpr int table_size = 1 << max_code_width;  // every 12-bit code
constexpr int no_prefix = -1;                    // the single-pixel roots
constexpr int32_t nowhere = -1;                  // a string not standing in the bitmap

// One entry per code, all its fields side by side, so that one code costs
// one look-up.
struct STRING_ENTRY {
    // Where the whole string already stands, one pixel after another, in the
    // bitmap being filled (an offset from its first pixel; the rows of a
    // memory bitmap follow each other), or nowhere.
    int32_t source;
    int16_t prefix;  // the code of the string before the last pixel
    uint16_t length;
    uint8_t pixel;  // the last pixel
    uint8_t first;  // the first pixel
};

// Static, as one decode runs at a time. Entries above the roots keep what an
// earlier image left in them; valid data redefines an entry before it uses
// it, and nothing below reads outside the table or the bitmap, or writes
// outside the buffer or the bitmap's row, whatever the entries hold.
std::array<STRING_ENTRY, table_size> string_table;
// Every entry below this may have a source; they are cleared for every
// image, so that no source points into another image's bitmap.
int sourced_up_to = 0;

// One byte more than the longest string: a code not yet in the table is
// old's string and one more pixel.
std::array<uint8_t, table_size + 1> string_buffer;

// Copies shorter than this go byte by byte rather than through memcpy.
constexpr int short_copy_length = 16;

struct DECODER {
    int clear_code;
    int end_code;
    int next_free;
    int code_width;
    bool table_full;
    const uint8_t* pixels;  // the bitmap's first pixel, where sources count from
};

void reset_codes(DECODER& d, int min_code_size)
{
    d.next_free = d.clear_code + 2;
    d.code_width = min_code_size + 1;
    d.table_full = false;
}

int string_length(int code) { return std::min<int>(string_table[size_t(code)].length, table_size); }

// Writes code's string to out. A string that stands in the bitmap is copied
// from there (independent loads); any other is walked down its prefix links
// from its last pixel back to its first. The walk stops after the stated
// length, so a chain that is longer than stated or loops back on itself
// cannot run on; a chain that ends early leaves the front of out as it was.
inline void produce_string(const DECODER& d, int code, int length, uint8_t* out)
{
    const STRING_ENTRY& e = string_table[size_t(code)];
    if (e.source != nowhere) {
        const uint8_t* from = d.pixels + e.source;
        if (length < short_copy_length)
            for (int i = 0; i < length; ++i) out[i] = from[i];
        else
            __builtin_memcpy(out, from, size_t(length));
        return;
    }
    int link = code;
    for (int i = length - 1; i >= 0 && link >= 0; --i) {
        out[i] = string_table[size_t(link)].pixel;
        link = string_table[size_t(link)].prefix;
    }
}

// Where the last string went in the bitmap: its first and one past its last
// pixel, or nowhere unless it went into one row.
struct PLACED {
    int32_t start, end;
};

// A string that does not fit in the visible part of the row under the pen:
// built in the buffer and laid down from there across rows and clipping.
PLACED emit_across_rows(GIF_PEN& pen, const DECODER& d, int code, int length, int tail)
{
    // Data that runs on far past the image costs no time.
    if (gif_pen_below_bitmap(pen)) return {nowhere, nowhere};
    produce_string(d, code, length, string_buffer.data());
    if (tail >= 0) string_buffer[size_t(length)] = uint8_t(tail);
    gif_write_run(pen, string_buffer.data(), tail < 0 ? length : length + 1);
    return {nowhere, nowhere};
}

// Lays down code's string, followed by one more pixel when tail is 0 to
// 255: straight into the bitmap's row when it fits in the visible part of
// the row under the pen.
inline PLACED emit(GIF_PEN& pen, const DECODER& d, int code, int length, int tail)
{
    const int total = tail < 0 ? length : length + 1;
    if (!pen.row || pen.x + total > pen.visible_end)
        return emit_across_rows(pen, d, code, length, tail);
    uint8_t* out = pen.row + pen.x;
    produce_string(d, code, length, out);
    if (tail >= 0) out[length] = uint8_t(tail);
    pen.x += total;
    if (pen.x >= pen.row_end) gif_next_row(pen);
    const int32_t start = int32_t(out - d.pixels);
    return {start, start + total};
}

// The new entry is old's string and the first pixel of the string that
// followed it; when both went into the bitmap back to back, the entry's
// string stands there from the start of old's.
inline void add_entry(DECODER& d, int prefix, uint8_t pixel, int length, const PLACED& before,
                      const PLACED& after)
{
    if (d.table_full) return;
    const bool in_place = before.start != nowhere && after.start != nowhere &&
                          before.end == after.start && before.end - before.start + 1 == length;
    STRING_ENTRY& e = string_table[size_t(d.next_free)];
    e.source = in_place ? before.start : nowhere;
    e.prefix = int16_t(prefix);
    e.length = uint16_t(std::min(length, table_size));
    e.pixel = pixel;
    e.first = string_table[size_t(prefix)].first;
    if (d.next_free >= sourced_up_to) sourced_up_to = d.next_free + 1;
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
    d.pixels = pen.bitmap->line[0];
    for (int i = 0; i < sourced_up_to; ++i) string_table[size_t(i)].source = nowhere;
    sourced_up_to = 0;
    for (int i = 0; i < d.clear_code; ++i)
        string_table[size_t(i)] = {nowhere, no_prefix, 1, uint8_t(i), uint8_t(i)};
    reset_codes(d, min_code_size);

    int old = first_code(reader, d);
    if (old < 0) return;
    PLACED last = emit(pen, d, old, string_length(old), -1);
    for (;;) {
        const int code = gif_read_code(reader, d.code_width);
        if (code < 0 || code == d.end_code) return;
        if (code == d.clear_code) {
            reset_codes(d, min_code_size);
            old = first_code(reader, d);
            if (old < 0) return;
            last = emit(pen, d, old, string_length(old), -1);
            continue;
        }
        const int old_length = string_length(old);
        PLACED now;
        if (code < d.next_free) {
            now = emit(pen, d, code, string_length(code), -1);
            add_entry(d, old, string_table[size_t(code)].first, old_length + 1, last, now);
        } else {
            // Not yet in the table (normally the entry being defined): old's
            // string followed by its own first pixel.
            const int first = string_table[size_t(old)].first;
            now = emit(pen, d, old, std::min(old_length, table_size - 1), first);
            add_entry(d, old, uint8_t(first), old_length + 1, last, now);
        }
        last = now;
        old = code;
    }
}
