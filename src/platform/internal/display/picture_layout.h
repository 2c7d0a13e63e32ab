// Where the 320x200 picture lands in the window: a whole scale s, each
// source pixel s screen pixels wide, each source row a whole number of
// screen rows, the picture centred on black.
//
// Without the 4:3 aspect every row gets s screen rows. With it the picture
// is 1.2 times as tall, as a CRT showed it: row y starts at screen row
// floor(6*s*y / 5), a fixed pattern that repeats every 5 rows and gives the
// 200 rows 240*s screen rows in all, every row sharp.
//
// Filled (the scaling setting's fill, fill_scaler.h), the picture takes the
// largest size of its shape that fits, centred on black; the source pixels
// then cover no whole number of screen pixels.
#pragma once

#include <vector>

struct PictureLayout {
    int scale = 1;
    bool aspect = false;
    bool fill = false;          // fill_scaler.h draws it
    int x0 = 0, y0 = 0;         // top-left corner of the picture in the window
    int width = 0, height = 0;  // the picture's size on screen
    // The first screen row of each source row, relative to y0; one more at
    // the end. Filled, the first screen row that shows anything of it.
    std::vector<int> row_top;
};

// The picture's own height on screen for h source rows at scale s.
int picture_height(int h, int scale, bool aspect);
// The layout of a w x h picture at scale s in a window of win_w x win_h.
PictureLayout layout_picture(int w, int h, int scale, bool aspect, int win_w, int win_h);
// The layout of a w x h picture filling win_w x win_h: as large as fits, in
// its own shape (w:h, or 4:3 with the aspect). A window smaller than the
// picture at scale 1 gets the layout at scale 1.
PictureLayout layout_fill(int w, int h, bool aspect, int win_w, int win_h);
// The screen row, relative to y0, after the last one that shows anything of
// the source rows before y.
int picture_rows_end(const PictureLayout& l, int y);
