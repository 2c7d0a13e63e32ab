// The picture scaled by the X server (its RENDER extension), so that what
// the game costs does not grow with the window: the library's window is
// opened at the picture's own size (its screen bitmap, which the library
// clears and keeps, stays that small) and made as large as the layout needs
// here; the picture's changed rectangles go to a pixmap of the picture's
// size, and the server scales them into the window with sharp pixels
// (nearest-neighbour, each source row whole screen rows, as the layout
// says). The window's exposures are redrawn from that pixmap too.
//
// Without RENDER on the server the window is the library's at its full
// size and the picture is scaled into it by our scaler (window.cpp).
#pragma once

#include <vector>

#include "platform/allegro312.h"
#include "platform/internal/display/picture_layout.h"
#include "platform/internal/display/presenter.h"

// True when the server offers RENDER with a format for the window's visual.
// Asks the server once, after the library is installed.
bool x11_render_available();
// Takes over the driver's window: resizes it to win_w x win_h, fixed at
// that size, and lays the picture out in it as `layout`; `pixels` is the
// 32-bit picture at its own size that the rectangles are read from. False
// when it cannot (the window then stays as the library opened it).
bool x11_render_start(const BITMAP* pixels, const PictureLayout& layout, int win_w, int win_h);
// Gives the window back to the library (before it opens another mode or shuts down).
void x11_render_stop();
// Sends these rectangles of the picture (source pixels) to the window.
void x11_render_rects(const std::vector<PictureRect>& rects);
// Sends the whole window: its black border and the whole picture.
void x11_render_window();
