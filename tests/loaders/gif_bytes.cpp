/*
 * Builds GIF files in memory as byte vectors that callers join with + and +=: a header first, then
 * extensions and images, then the trailer byte. LZW_CODES packs a sequence of codes while
 * following the width a decoder would use, and its sub_blocks() output becomes the data argument
 * of gif_image(). Nothing checks the values, so malformed files can be built too.
 */
#include "gif_bytes.h"

#include <algorithm>
#include <cstring>

BYTES& operator+=(BYTES& a, const BYTES& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

BYTES operator+(BYTES a, const BYTES& b) { return a += b; }

LZW_CODES::LZW_CODES(int m) : min_code_size(m), code_width(m + 1), next_free((1 << m) + 2) {}

void LZW_CODES::put_at_width(int code, int width)
{
    for (int i = 0; i < width; ++i, ++bit_count) {
        if (bit_count % 8 == 0) packed.push_back(0);
        if (code >> i & 1) packed.back() |= uint8_t(1 << (bit_count % 8));
    }
}

void LZW_CODES::put(int code)
{
    // The code goes out before any width change, so a clear code still has the old width.
    put_at_width(code, code_width);
    if (code == clear_code()) {
        code_width = min_code_size + 1;
        next_free = clear_code() + 2;
        after_clear = true;
        return;
    }
    if (code == end_code()) return;
    if (after_clear) {
        after_clear = false;
        return;
    }
    if (next_free == 1 << 12) return;  // full until the next clear code
    ++next_free;
    // With minimum size 2 the free code starts at 6; the third code after a clear brings it to 8,
    // so the fourth is written with 4 bits.
    if (next_free == 1 << code_width && code_width < 12) ++code_width;
}

BYTES LZW_CODES::sub_blocks(size_t block_size, bool terminator) const
{
    BYTES out;
    // block_size must be from 1 to 255: the length goes into one byte, and 0 would never advance.
    for (size_t at = 0; at < packed.size(); at += block_size) {
        size_t n = std::min(block_size, packed.size() - at);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    if (terminator) out.push_back(0);
    return out;
}

namespace {
BYTES word(int v) { return {uint8_t(v & 0xFF), uint8_t(v >> 8 & 0xFF)}; }

int table_bits(size_t n)
{
    // Gives 0 for 2 colours, 1 for 4 and 7 for 256, the most that three bits can hold.
    int bits = 0;
    while ((size_t(2) << bits) < n) ++bits;
    return bits;  // the flags field holds size = 2^(bits + 1)
}

BYTES table(const std::vector<COLOUR>& colours)
{
    BYTES out;
    for (const COLOUR& c : colours) out.insert(out.end(), c.begin(), c.end());
    return out;
}
}  // namespace

BYTES gif_header(const char* version, int width, int height, const std::vector<COLOUR>& global)
{
    BYTES out = {'G', 'I', 'F'};
    out.insert(out.end(), version, version + std::strlen(version));
    out += word(width) + word(height);
    out.push_back(global.empty() ? 0 : uint8_t(0x80 | 0x70 | table_bits(global.size())));
    out.push_back(0);  // background colour
    out.push_back(0);  // aspect ratio
    return out + table(global);
}

BYTES gif_image(int left, int top, int width, int height, bool interlaced,
                const std::vector<COLOUR>& local, int min_code_size, const BYTES& data)
{
    BYTES out = {0x2C};
    out += word(left) + word(top) + word(width) + word(height);
    uint8_t flags = interlaced ? 0x40 : 0;
    if (!local.empty()) flags |= uint8_t(0x80 | table_bits(local.size()));
    out.push_back(flags);
    out += table(local);
    out.push_back(uint8_t(min_code_size));
    return out + data;
}

BYTES gif_graphic_control(int transparent_colour)
{
    return {0x21, 0xF9, 4, 0x01, 0, 0, uint8_t(transparent_colour), 0};
}

BYTES gif_comment(const char* text)
{
    BYTES out = {0x21, 0xFE, uint8_t(std::strlen(text))};
    out.insert(out.end(), text, text + std::strlen(text));
    out.push_back(0);
    return out;
}

std::vector<COLOUR> grey_table(int n)
{
    // n must be at least 2, as n - 1 divides; 4 gives 0, 85, 170 and 255.
    std::vector<COLOUR> out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            {uint8_t(i * 255 / (n - 1)), uint8_t(i * 255 / (n - 1)), uint8_t(i * 255 / (n - 1))});
    return out;
}
