// Where the next decoded pixels of a GIF image go: left to right along a
// row, rows in order, or in the four passes of an interlaced image. Runs of
// pixels are copied straight into the bitmap's rows; the clipping to the
// bitmap is worked out once per row, when the pen reaches it.
#pragma once

#include <cstdint>

#include "platform/allegro312.h"

// An interlaced image comes in four passes over its rows.
constexpr int GIF_INTERLACE_PASSES = 4;

struct GIF_PEN {
    BITMAP* bitmap;                // an 8-bit memory bitmap
    int left, top, width, height;  // the image rectangle
    int x;
    long y;    // runs on below the image when the data holds too many pixels
    int step;  // row step: 1, or 8, 8, 4, 2 in the interlace passes
    int pass;  // 0 to 3 while interlacing, 4 once the passes are over
    // The row under the pen: where it ends (an image of width 0 still takes
    // one pixel per row), how far into it pixels land in the bitmap, and the
    // bitmap's row, null when y lies outside the bitmap.
    int row_end;
    int visible_end;
    uint8_t* row;
};

// Puts the pen at the image's top-left corner, for a plain or an interlaced
// image.
void gif_start_pen(GIF_PEN& pen, BITMAP* bitmap, int left, int top, int width, int height,
                   bool interlaced);

// True once no later pixel of the image can land in the bitmap: the pen is
// below it and no interlace pass will bring it back up.
inline bool gif_pen_below_bitmap(const GIF_PEN& pen)
{
    return pen.pass >= GIF_INTERLACE_PASSES && pen.y >= pen.bitmap->h;
}

// Moves the pen from the end of a row to the start of the next.
void gif_next_row(GIF_PEN& pen);

// Lays length pixels down from the pen, row after row, and moves the pen on.
// Pixels outside the bitmap are dropped, as the library's clipping would.
inline void gif_write_run(GIF_PEN& pen, const uint8_t* pixels, int length)
{
    while (length > 0) {
        const int in_row = pen.row_end - pen.x < length ? pen.row_end - pen.x : length;
        if (pen.row && pen.x < pen.visible_end) {
            const int shown = pen.visible_end - pen.x < in_row ? pen.visible_end - pen.x : in_row;
            __builtin_memcpy(pen.row + pen.x, pixels, size_t(shown));
        }
        pixels += in_row;
        length -= in_row;
        pen.x += in_row;
        if (pen.x >= pen.row_end) {
            gif_next_row(pen);
            // Data that runs on far past the image costs no time.
            if (gif_pen_below_bitmap(pen)) return;
        }
    }
}
