// The game's fonts as its TrueType loader lays them out: characters 32-127
// rendered once at 96 dpi, monochrome and hinted; every glyph as tall as
// 7/6 of the em, as wide as its grid-fitted ink plus one blank column (half
// an em for a glyph without ink), ink on 0 elsewhere. The data tools use it
// to measure texts against the screen and to draw the previews.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Glyph {
    int width = 0;
    std::vector<uint8_t> ink;  // width x RasterFont::height, 1 where inked
};

struct RasterFont {
    int x_ppem = 0, y_ppem = 0;
    int height = 0;
    bool has_unicode_map = false;  // a (3,1) or (0,0) character map
    std::array<Glyph, 96> glyphs;  // codes 32-127

    // Codes below 32 take the space's glyph and codes above 127 have none,
    // as in the game.
    const Glyph* glyph(unsigned char c) const;
    int text_length(const std::string& text) const;
};

// Throws std::runtime_error when FreeType cannot open the file or set the
// size.
RasterFont rasterise_font(const std::string& path, int points);

}  // namespace tools
