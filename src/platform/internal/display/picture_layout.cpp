#include "platform/internal/display/picture_layout.h"

#include <algorithm>

namespace {
// 4:3 on a 320x200 picture: 6 screen rows for every 5 source rows.
int row_top(int y, int scale, bool aspect)
{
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

int largest_scale(int w, int h, bool aspect, int win_w, int win_h)
{
    int s = 1;
    while (w * (s + 1) <= win_w && picture_height(h, s + 1, aspect) <= win_h) ++s;
    return s;
}
