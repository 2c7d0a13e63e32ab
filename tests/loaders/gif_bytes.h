// GIF files byte by byte, for the cases encoders rarely write: codes chosen
// one at a time, packed at the widths a decoder reads them with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using BYTES = std::vector<uint8_t>;
using COLOUR = std::array<uint8_t, 3>;

BYTES& operator+=(BYTES& a, const BYTES& b);
BYTES operator+(BYTES a, const BYTES& b);

// LZW codes packed from the least significant bit up. put() follows the
// width a decoder uses: min code size + 1 after a clear code, one more each
// time the next free code reaches the next power of two, at most 12; the
// first code after a clear defines no entry.
struct LZW_CODES {
    explicit LZW_CODES(int min_code_size);
    int clear_code() const { return 1 << min_code_size; }
    int end_code() const { return clear_code() + 1; }
    int width() const { return code_width; }
    int next_free_code() const { return next_free; }
    void put(int code);
    void put_at_width(int code, int width);  // no width tracking
    size_t bits() const { return bit_count; }
    // The codes as data sub-blocks of at most block_size bytes, with the
    // zero-length terminator unless told otherwise.
    BYTES sub_blocks(size_t block_size = 255, bool terminator = true) const;

    int min_code_size;
    int code_width;
    int next_free;
    bool after_clear = true;
    BYTES packed;
    size_t bit_count = 0;
};

// "GIF" + version, logical screen, and the global colour table when given
// (its size a power of two from 2 to 256).
BYTES gif_header(const char* version, int width, int height, const std::vector<COLOUR>& global);

// An image descriptor with its local colour table when given, the minimum
// code size and the data.
BYTES gif_image(int left, int top, int width, int height, bool interlaced,
                const std::vector<COLOUR>& local, int min_code_size, const BYTES& data);

// A graphic control extension marking a colour transparent, and a comment.
BYTES gif_graphic_control(int transparent_colour);
BYTES gif_comment(const char* text);

constexpr uint8_t GIF_TRAILER = 0x3B;

// A table of n greys.
std::vector<COLOUR> grey_table(int n);
