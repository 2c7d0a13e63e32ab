#include "loaders/gif_pen.h"

#include <algorithm>
#include <array>

namespace {
// The four passes: every 8th row from row 0, every 8th from row 4, every
// 4th from row 2, every 2nd from row 1.
constexpr int passes = GIF_INTERLACE_PASSES;
constexpr std::array<int, passes> pass_first_row = {0, 4, 2, 1};
constexpr std::array<int, passes> pass_row_step = {8, 8, 4, 2};

// The pen has left the image's last row: the next pass that holds a row of
// the image begins. After the last pass the pen goes on down the rows below
// at the step it has.
void next_pass(GIF_PEN& pen)
{
    while (++pen.pass < passes) {
        if (pass_first_row[pen.pass] < pen.height) {
            pen.y = pen.top + pass_first_row[pen.pass];
            pen.step = pass_row_step[pen.pass];
            return;
        }
    }
}

// The clipping of the row the pen has just reached, worked out once for all
// its pixels.
void enter_row(GIF_PEN& pen)
{
    const bool inside = pen.y >= 0 && pen.y < pen.bitmap->h;
    pen.row = inside ? pen.bitmap->line[pen.y] : nullptr;
}
}  // namespace

void gif_start_pen(GIF_PEN& pen, BITMAP* bitmap, int left, int top, int width, int height,
                   bool interlaced)
{
    pen.bitmap = bitmap;
    pen.left = left;
    pen.top = top;
    pen.width = width;
    pen.height = height;
    pen.x = left;
    pen.y = top;
    pen.step = interlaced ? pass_row_step[0] : 1;
    pen.pass = interlaced ? 0 : passes;
    pen.row_end = left + std::max(width, 1);
    pen.visible_end = std::min(pen.row_end, bitmap->w);
    enter_row(pen);
}

void gif_next_row(GIF_PEN& pen)
{
    pen.x = pen.left;
    pen.y += pen.step;
    if (pen.pass < passes && pen.y >= pen.top + pen.height) next_pass(pen);
    enter_row(pen);
}
