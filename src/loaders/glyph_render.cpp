#include "loaders/glyph_render.h"

#include FT_OUTLINE_H

#include <cstdlib>
#include <cstring>

namespace {
constexpr int ink = 254;
constexpr FT_Pos pixel = 64;  // 26.6 fixed point

// Loaded with the font's own instructions only: never the auto-hinter, and
// never an embedded bitmap in place of the outline.
constexpr FT_Int32 load_flags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_MONO;

// High precision, both sweeps, and simple drop-out control with stubs
// excluded, whatever the font's programs asked for (also through the
// per-contour scan mode in the point tags).
void set_rendering(FT_Outline& outline)
{
    outline.flags |= FT_OUTLINE_HIGH_PRECISION;
    outline.flags &= ~(FT_OUTLINE_SINGLE_PASS | FT_OUTLINE_IGNORE_DROPOUTS |
                       FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS);
    for (int i = 0; i < outline.n_points; ++i) outline.tags[i] &= ~FT_CURVE_TAG_HAS_SCANMODE;
}

// Bitmap row y takes the raster row R - 1 - y of the bottom-first raster.
void copy_upright(const FT_Bitmap& map, BITMAP* glyph)
{
    const int bytes_per_row = -map.pitch;
    const int columns = glyph->w < 8 * bytes_per_row ? glyph->w : 8 * bytes_per_row;
    for (int y = 0; y < glyph->h; ++y) {
        const unsigned char* row = map.buffer + (map.rows - 1 - y) * bytes_per_row;
        for (int x = 0; x < columns; ++x)
            putpixel(glyph, x, y, (row[x / 8] & (0x80 >> (x % 8))) ? ink : 0);
    }
}
}  // namespace

bool make_glyph_raster(GLYPH_RASTER& raster, FT_Face face, int points_h)
{
    const FT_Size_Metrics& size = face->size->metrics;
    const int width = 2 * size.x_ppem;
    const int rows = 7 * size.y_ppem / 6;
    const int bytes_per_row = (width + 7) / 8;
    if (rows < 1) return false;
    std::memset(&raster.map, 0, sizeof raster.map);
    raster.map.buffer = static_cast<unsigned char*>(std::malloc(size_t(rows) * bytes_per_row + 1));
    if (!raster.map.buffer) return false;
    raster.map.width = unsigned(width);
    raster.map.rows = unsigned(rows);
    raster.map.pitch = -bytes_per_row;  // a negative pitch: bottom row first
    raster.map.pixel_mode = FT_PIXEL_MODE_MONO;
    raster.map.num_grays = 2;
    raster.x_ppem = size.x_ppem;
    raster.baseline = pixel * FT_Pos(points_h) / 3;
    return true;
}

void free_glyph_raster(GLYPH_RASTER& raster)
{
    std::free(raster.map.buffer);
    raster.map.buffer = nullptr;
}

BITMAP* render_glyph(FT_Library engine, FT_Face face, FT_UInt index, GLYPH_RASTER& raster)
{
    if (FT_Load_Glyph(face, index, load_flags) != 0) return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;

    // The ink box, grid-fitted: left and bottom down, right and top up.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const FT_Pos x_min = box.xMin & -pixel;
    const FT_Pos x_max = (box.xMax + pixel - 1) & -pixel;

    FT_Outline_Translate(&slot->outline, -x_min, raster.baseline);
    set_rendering(slot->outline);
    std::memset(raster.map.buffer, 0, size_t(raster.map.rows) * size_t(-raster.map.pitch));
    if (FT_Outline_Get_Bitmap(engine, &slot->outline, &raster.map) != 0) return nullptr;

    int width = int((x_max - x_min) / pixel) + 1;
    if (width <= 1) width = raster.x_ppem / 2;
    BITMAP* glyph = create_bitmap_ex(8, width, int(raster.map.rows));
    if (!glyph) return nullptr;
    clear_to_color(glyph, 0);
    copy_upright(raster.map, glyph);
    return glyph;
}
