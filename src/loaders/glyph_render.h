// One TrueType glyph scan-converted into a glyph bitmap of the game library.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/allegro312.h"

// The 1-bit raster every glyph of a font is scan-converted into: twice the
// em wide, 7/6 of the em high, rows stored bottom row first, the leftmost
// pixel in a byte's most significant bit.
struct GLYPH_RASTER {
    FT_Bitmap map;
    int x_ppem;
    FT_Pos baseline;  // 26.6 units from the bottom edge up to the baseline
};

// Allocates the raster for the size set on the face, with the baseline at
// 64 * points_h / 3 units above its bottom edge. False when it cannot be
// allocated.
bool make_glyph_raster(GLYPH_RASTER& raster, FT_Face face, int points_h);
void free_glyph_raster(GLYPH_RASTER& raster);

// The glyph of the given index, loaded scaled and hinted, as an 8-bit bitmap
// as high as the raster and as wide as its ink plus one pixel (half the em
// for a glyph without ink); ink is 254, the rest 0. Null when the glyph
// cannot be loaded, scan-converted or given a bitmap.
BITMAP* render_glyph(FT_Library engine, FT_Face face, FT_UInt index, GLYPH_RASTER& raster);
