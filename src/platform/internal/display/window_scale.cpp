/*
 * Whole-number division gives each axis its scale; the smaller one fits both.
 */
#include "platform/internal/display/window_scale.h"

#include <algorithm>

int choose_window_scale(int w, int h, int desk_w, int desk_h)
{
    int sx = (desk_w - kFrameRoomX) / w;
    int sy = (desk_h - kFrameRoomY) / h;
    return std::max(1, std::min(sx, sy));
}
