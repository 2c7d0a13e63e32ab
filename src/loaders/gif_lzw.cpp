#include "loaders/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
constexpr int max_code_width = 12;
constexpr int table_size = 1 << max_code_width;  // every 12-bit code
constexpr int no_prefix = -1;                    // the single-pixel roots

// One entry per code: its last pixel and the code of the string before it,
// its first pixel and its length. Kept as separate arrays, so that the walk
// down a string's prefix links touches only the links and the pixels.
std::array<int16_t, table_size> prefix_of;
std::array<uint8_t, table_size> pixel_of;
std::array<uint8_t, table_size> first_of;
std::array<uint16_t, table_size> length_of;
// Where the entry's whole string already stands, one pixel after another, in
// the bitmap being filled; null when it does not (or not known to). Every
// entry below sourced_up_to may hold a pointer; they are cleared for every
// image, so none points into another image's bitmap.
std::array<const uint8_t*, table_size> source_of;
int sourced_up_to = 0;

// Copies shorter than this go byte by byte rather than through memcpy.
constexpr int short_copy_length = 16;

// Static, as one decode runs at a time. Entries above the roots keep what an
// earlier image left in them; valid data redefines an entry before it uses
// it, and nothing below reads outside the table or writes outside the
// buffer or the bitmap's row whatever the entries hold. One byte more than
// the longest string: a code not yet in the table is old's string and one
// more pixel.
std::array<uint8_t, table_size + 1> string_buffer;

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

int string_length(int code) { return std::min<int>(length_of[code], table_size); }

// Writes the pixels of code's string to out, walking the prefix links from
// its last pixel back to its first. The walk stops after the stated length,
// so a chain that is longer than stated or loops back on itself cannot run
// on; a chain that ends early leaves the front of out as it was.
void build_string(int code, int length, uint8_t* out)
{
    int link = code;
    for (int i = length - 1; i >= 0 && link >= 0; --i) {
        out[i] = pixel_of[link];
        link = prefix_of[link];
    }
}

// Writes code's string to out: copied from where it already stands in the
// bitmap when it does (independent loads, where the walk waits on each link
// in turn), else walked.
void produce_string(int code, int length, uint8_t* out)
{
    const uint8_t* source = source_of[size_t(code)];
    if (!source) {
        build_string(code, length, out);
    } else if (length < short_copy_length) {
        for (int i = 0; i < length; ++i) out[i] = source[i];
    } else {
        __builtin_memcpy(out, source, size_t(length));
    }
}

// Where the last string went: its first and one past its last pixel in the
// bitmap, both null unless it went into one run of the bitmap's memory.
struct PLACED {
    uint8_t* start;
    uint8_t* end;
};

// Lays down code's string, followed by one more pixel when tail is 0 to
// 255. The string goes straight into the bitmap's row when it fits in the
// visible part of the row under the pen; otherwise it is built in the
// buffer and laid down from there across rows and clipping.
PLACED emit(GIF_PEN& pen, int code, int length, int tail)
{
    // Data that runs on far past the image costs no time.
    if (gif_pen_below_bitmap(pen)) return {nullptr, nullptr};
    const int total = tail < 0 ? length : length + 1;
    if (pen.row && pen.x + total <= pen.visible_end) {
        uint8_t* out = pen.row + pen.x;
        produce_string(code, length, out);
        if (tail >= 0) out[length] = uint8_t(tail);
        pen.x += total;
        if (pen.x >= pen.row_end) gif_next_row(pen);
        return {out, out + total};
    }
    produce_string(code, length, string_buffer.data());
    if (tail >= 0) string_buffer[size_t(length)] = uint8_t(tail);
    gif_write_run(pen, string_buffer.data(), total);
    return {nullptr, nullptr};
}

// The new entry is old's string and the first pixel of the string that
// followed it; when both went into the bitmap back to back, the entry's
// string stands there from the start of old's.
inline void add_entry(DECODER& d, int prefix, uint8_t pixel, int length, const PLACED& before,
               const PLACED& after)
{
    if (d.table_full) return;
    const bool in_place = before.start && after.start && before.end == after.start &&
                          before.end - before.start + 1 == length;
    source_of[size_t(d.next_free)] = in_place ? before.start : nullptr;
    if (d.next_free >= sourced_up_to) sourced_up_to = d.next_free + 1;
    prefix_of[d.next_free] = int16_t(prefix);
    pixel_of[d.next_free] = pixel;
    first_of[d.next_free] = first_of[prefix];
    length_of[d.next_free] = uint16_t(std::min(length, table_size));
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
    for (int i = 0; i < d.clear_code; ++i) {
        prefix_of[size_t(i)] = no_prefix;
        pixel_of[size_t(i)] = first_of[size_t(i)] = uint8_t(i);
        length_of[size_t(i)] = 1;
    }
    std::fill(source_of.begin(), source_of.begin() + sourced_up_to, nullptr);
    sourced_up_to = 0;
    reset_codes(d, min_code_size);

    int old = first_code(reader, d);
    if (old < 0) return;
    PLACED last = emit(pen, old, string_length(old), -1);
    for (;;) {
        const int code = gif_read_code(reader, d.code_width);
        if (code < 0 || code == d.end_code) return;
        if (code == d.clear_code) {
            reset_codes(d, min_code_size);
            old = first_code(reader, d);
            if (old < 0) return;
            last = emit(pen, old, string_length(old), -1);
            continue;
        }
        const int old_length = string_length(old);
        PLACED now;
        if (code < d.next_free) {
            now = emit(pen, code, string_length(code), -1);
            add_entry(d, old, first_of[size_t(code)], old_length + 1, last, now);
        } else {
            // Not yet in the table (normally the entry being defined): old's
            // string followed by its own first pixel.
            const int first = first_of[size_t(old)];
            now = emit(pen, old, std::min(old_length, table_size - 1), first);
            add_entry(d, old, uint8_t(first), old_length + 1, last, now);
        }
        last = now;
        old = code;
    }
}
