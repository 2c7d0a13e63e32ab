// The picture's pixels on their way to the window: an 8-bit source row
// looked up in the palette table and widened to the scale in one pass, then
// copied to the other screen rows it covers.
#pragma once

#include <cstdint>

#include "platform/internal/display/picture_layout.h"

// 0x00RRGGBB-style pixels in the window's own format, one per palette index.
using PaletteTable = uint32_t[256];

// Converts columns [x0, x1) of source rows [y0, y1) of `src` (8-bit) into
// the 32-bit `dst` rows at the layout's place.
void scale_rect(const uint8_t* const* src, int x0, int x1, int y0, int y1, const PaletteTable lut,
                const PictureLayout& layout, uint32_t* const* dst);
