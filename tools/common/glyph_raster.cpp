/*
 * Loads a TrueType face through FreeType and turns its characters into byte-per-pixel glyphs.
 * rasterise_font sets the size, derives the common height and picks the character map before it
 * renders anything, since each of these shapes the result. Lookup and text measuring then use only
 * the stored glyphs, so FreeType is closed again by the time a font is returned.
 */
#include "common/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <memory>
#include <stdexcept>

namespace tools {

namespace {

constexpr int kDpi = 96;

struct LibraryCloser {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceCloser {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// The first map of either kind decides; if FreeType cannot select it, no later one is tried.
bool select_unicode_map(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap m = face->charmaps[i];
        if ((m->platform_id == 3 && m->encoding_id == 1) || (m->platform_id == 0 && m->encoding_id == 0))
            return FT_Set_Charmap(face, m) == 0;
    }
    return false;
}

// A glyph that fails to load comes back with width 0, which RasterFont::glyph reports as absent.
Glyph render(FT_Library lib, FT_Face face, unsigned index, const RasterFont& font, int points) {
    Glyph g;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return g;
    FT_Outline& outline = face->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Outline units are 1/64 pixel, so the box is widened to whole pixels. An xMin of 70 and an
    // xMax of 500 become 64 and 512: 7 columns of ink and one blank, width 8.
    box.xMin &= ~63;
    box.yMin &= ~63;
    box.xMax = (box.xMax + 63) & ~63;
    box.yMax = (box.yMax + 63) & ~63;
    g.width = static_cast<int>((box.xMax - box.xMin) / 64 + 1);
    // An empty outline has a box of zero width and arrives here as 1.
    if (g.width <= 1) g.width = font.x_ppem / 2;

    // The raster is twice the em wide; the baseline sits a third of the
    // point size above its bottom edge.
    const int raster_w = 2 * font.x_ppem, pitch = (raster_w + 7) / 8;
    // Starts cleared, as FreeType only sets the bits that are inked.
    std::vector<unsigned char> bits(static_cast<size_t>(pitch) * font.height, 0);
    FT_Bitmap target{};
    target.rows = static_cast<unsigned>(font.height);
    target.width = static_cast<unsigned>(raster_w);
    target.pitch = pitch;
    target.buffer = bits.data();
    target.pixel_mode = FT_PIXEL_MODE_MONO;
    target.num_grays = 2;
    // Moves the ink's left edge to column 0 and raises the baseline, also in 1/64 pixel: 12 points
    // give 256, or 4 pixels.
    FT_Outline_Translate(&outline, -box.xMin, 64 * points / 3);
    FT_Outline_Get_Bitmap(lib, &outline, &target);

    g.ink.assign(static_cast<size_t>(g.width) * font.height, 0);
    // Unpacks eight pixels a byte, leftmost in the highest bit. Columns beyond the raster stay
    // blank when a glyph is wider than it.
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < g.width && x < raster_w; ++x)
            if (bits[static_cast<size_t>(y) * pitch + x / 8] & (0x80 >> (x % 8)))
                g.ink[static_cast<size_t>(y) * g.width + x] = 1;
    return g;
}

}  // namespace

const Glyph* RasterFont::glyph(unsigned char c) const {
    if (c > 127) return nullptr;
    const Glyph& g = glyphs[c < 32 ? 0 : c - 32];
    return g.width ? &g : nullptr;
}

int RasterFont::text_length(const std::string& text) const {
    int w = 0;
    // Read as unsigned char so that bytes above 127 are not negative; they add no width.
    for (unsigned char c : text)
        if (const Glyph* g = glyph(c)) w += g->width;
    return w;
}

RasterFont rasterise_font(const std::string& path, int points) {
    FT_Library raw_lib = nullptr;
    if (FT_Init_FreeType(&raw_lib) != 0) throw std::runtime_error("FreeType does not start");
    // Declared before the face, so it is destroyed after it; closing the library first would free
    // the face too early.
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> lib(raw_lib);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(lib.get(), path.c_str(), 0, &raw_face) != 0) throw std::runtime_error(path + ": not a font");
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(raw_face);
    if (FT_Set_Char_Size(face.get(), points * 64, points * 64, kDpi, kDpi) != 0)
        throw std::runtime_error(path + ": cannot set the size");

    RasterFont font;
    font.x_ppem = face->size->metrics.x_ppem;
    font.y_ppem = face->size->metrics.y_ppem;
    // At 96 dpi 12 points are 16 pixels an em, and the division rounds down: 7 * 16 / 6 = 18.
    font.height = 7 * font.y_ppem / 6;
    font.has_unicode_map = select_unicode_map(face.get());
    // Without a map codes cannot be turned into glyphs, so all stay empty and the caller can tell
    // from the flag.
    if (!font.has_unicode_map) return font;
    for (unsigned c = 32; c < 128; ++c)
        font.glyphs[c - 32] = render(lib.get(), face.get(), FT_Get_Char_Index(face.get(), c), font, points);
    return font;
}

}  // namespace tools
