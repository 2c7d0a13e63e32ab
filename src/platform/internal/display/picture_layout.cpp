/*
 * Works out where a picture sits in the window, at a whole scale or filling it, as a table of row
 * starts that the scalers read.
 */
#include "platform/internal/display/picture_layout.h"

#include <algorithm>

namespace {
// 4:3 on a 320x200 picture: 6 screen rows for every 5 source rows.
int row_top(int y, int scale, bool aspect)
{
    // Multiplying before dividing spreads the extra rows: at scale 2, rows 0 to 5 start at 0, 2,
    // 4, 7, 9 and 12.
    return aspect ? int(long(y) * 6 * scale / 5) : y * scale;
}
}  // namespace

int picture_height(int h, int scale, bool aspect) { return row_top(h, scale, aspect); }

PictureLayout layout_picture(int w, int h, int scale, bool aspect, int win_w, int win_h)
{
    PictureLayout l;
    l.scale = scale;
    l.aspect = aspect;
    l.width = w * scale;
    l.height = picture_height(h, scale, aspect);
    l.x0 = std::max(0, (win_w - l.width) / 2);
    l.y0 = std::max(0, (win_h - l.height) / 2);
    l.row_top.resize(size_t(h) + 1);
    for (int y = 0; y <= h; ++y) l.row_top[size_t(y)] = row_top(y, scale, aspect);
    return l;
}

PictureLayout layout_fill(int w, int h, bool aspect, int win_w, int win_h)
{
    const int shape_h = picture_height(h, 1, aspect);
    if (win_w < w || win_h < shape_h) return layout_picture(w, h, 1, aspect, win_w, win_h);
    PictureLayout l;
    l.fill = true;
    l.aspect = aspect;
    // As tall as the window when its width allows, else as wide.
    if (long(win_h) * w <= long(win_w) * shape_h) {
        // With a 320x240 shape in a 1920x1080 window, 345600 <= 460800, so the height is 1080 and
        // the width 1440.
        l.height = win_h;
        l.width = int(long(win_h) * w / shape_h);
    } else {
        l.width = win_w;
        l.height = int(long(win_w) * shape_h / w);
    }
    l.scale = std::max(1, std::min(l.width / w, l.height / h));
    l.x0 = (win_w - l.width) / 2;
    l.y0 = (win_h - l.height) / 2;
    l.row_top.resize(size_t(h) + 1);
    for (int y = 0; y <= h; ++y) l.row_top[size_t(y)] = int(long(y) * l.height / h);
    return l;
}

int picture_rows_end(const PictureLayout& l, int y)
{
    if (!l.fill) return l.row_top[size_t(y)];
    const long h = long(l.row_top.size()) - 1;
    // Rounds up where row_top rounds down: with 200 rows over 1080, y = 1 falls at 5.4, so row_top
    // gives 5 and this gives 6, and screen row 5 counts for both source rows.
    return int((long(y) * l.height + h - 1) / h);  // the row the edge falls in, too
}
