#include "loaders/truetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "loaders/char_map.h"
#include "loaders/glyph_font.h"
#include "loaders/glyph_render.h"
#include "platform/files/dos_names.h"
#include "platform/files/library_file.h"

namespace {
constexpr FT_UInt dots_per_inch = 96;
constexpr FT_F26Dot6 point = 64;      // 26.6 fixed point
constexpr int last_glyph_code = 127;  // codes 32 to 127 get glyphs

// Shutting the engine down frees every face, size and glyph made with it.
struct EngineDone {
    void operator()(FT_Library engine) const { FT_Done_FreeType(engine); }
};
using Engine = std::unique_ptr<std::remove_pointer_t<FT_Library>, EngineDone>;

struct RasterDone {
    void operator()(GLYPH_RASTER* raster) const { free_glyph_raster(*raster); }
};

bool is_truetype(FT_Face face) { return std::strcmp(FT_Get_Font_Format(face), "TrueType") == 0; }
}  // namespace

// smoothing is not used: every font is rendered one bit per pixel.
FONT* load_truetype_font(const char* filename, int points_w, int points_h, int)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    Engine engine(library);

    // The file is opened by the engine itself, its name matched on disk
    // without regard to case, and only when it is a regular file.
    LibraryFile file(dos_name(filename));
    FT_Face face;
    if (!file.ok() || FT_New_Face(library, file.name().c_str(), 0, &face) != 0) return nullptr;
    if (!is_truetype(face)) return nullptr;
    // The face comes with its glyph container and size instance.
    if (FT_Set_Char_Size(face, std::max(points_w, 1) * point, std::max(points_h, 1) * point,
                         dots_per_inch, dots_per_inch) != 0)
        return nullptr;

    GLYPH_RASTER raster;
    if (!make_glyph_raster(raster, face, points_h)) return nullptr;
    std::unique_ptr<GLYPH_RASTER, RasterDone> raster_done(&raster);

    FONT* font = make_glyph_font(int(raster.map.rows));
    if (!font) return nullptr;
    // Without a Unicode map no glyph can be made: a font that draws nothing.
    if (FT_CharMap map = unicode_char_map(face)) {
        FT_Set_Charmap(face, map);
        BITMAP** slots = glyph_font_slots(font);
        for (int code = GLYPH_FONT_FIRST_DRAWN; code <= last_glyph_code; ++code)
            slots[code] = render_glyph(library, face, FT_Get_Char_Index(face, FT_ULong(code)),
                                       raster);
        copy_glyph_to_low_codes(font);
    }
    return font;
}
