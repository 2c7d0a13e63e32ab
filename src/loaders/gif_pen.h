// Where the next decoded pixel of a GIF image goes: left to right along a
// row, rows in order, or in the four passes of an interlaced image.
#pragma once

#include "platform/allegro312.h"

// An interlaced image comes in four passes over its rows.
constexpr int GIF_INTERLACE_PASSES = 4;

struct GIF_PEN {
    BITMAP* bitmap;
    int left, top, width, height;  // the image rectangle
    int x;
    long y;     // runs on below the image when the data holds too many pixels
    int step;   // row step: 1, or 8, 8, 4, 2 in the interlace passes
    int pass;   // 0 to 3 while interlacing, 4 once the passes are over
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

// Sets the pixel under the pen (pixels outside the bitmap are dropped) and
// moves the pen on. Inline: it runs once per pixel.
inline void gif_plot(GIF_PEN& pen, int value)
{
    // Same result as leaving it to putpixel's clipping; checking first keeps
    // a pen far below the bitmap from wrapping round when narrowed to int.
    if (pen.x < pen.bitmap->w && pen.y < pen.bitmap->h) putpixel(pen.bitmap, pen.x, int(pen.y), value);
    if (++pen.x >= pen.left + pen.width) gif_next_row(pen);
}
