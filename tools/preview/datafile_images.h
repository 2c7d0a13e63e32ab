// The game's pictures and fonts as the preview needs them: each image read
// through the game library from "ZENTROK.DAT#Name" and decoded from its GIF
// bytes, the fonts rasterised from the data folder's font files.
#pragma once

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include <string>

#include "common/glyph_raster.h"

namespace preview {

// An 8-bit bitmap of the object's picture; fills pal from its colour
// table. Throws std::runtime_error when the object is missing or not a GIF.
BITMAP* load_gif_object(const std::string& data_dir, const std::string& name, PALETTE pal);

// textout and textout_centre with the game's font rules, colour >= 0.
void draw_text(BITMAP* bmp, const tools::RasterFont& font, const std::string& text, int x, int y, int colour);
void draw_text_centre(BITMAP* bmp, const tools::RasterFont& font, const std::string& text, int x, int y,
                      int colour);

}  // namespace preview
