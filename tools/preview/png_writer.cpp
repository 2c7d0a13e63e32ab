/*
 * Hands the PNG encoder a callback that fills one row at a time, finding each pixel by dividing
 * the output position by the scale, so no enlarged copy of the bitmap is built.
 */
#include "preview/png_writer.h"

#include <vector>

#include "common/png_file.h"
#include "rules/colour.h"

namespace preview {

void write_png(const std::string& path, BITMAP* bmp, const PALETTE pal, int scale) {
    auto to8 = [](int v) { return static_cast<png_byte>(widen_6_to_8(v)); };
    std::vector<png_color> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = {to8(pal[i].r), to8(pal[i].g), to8(pal[i].b)};
    const int w = bmp->w * scale, h = bmp->h * scale;
    tools::write_png_file(path, w, h, PNG_COLOR_TYPE_PALETTE, colours, [&](int y, png_byte* row) {
        // At scale 2, output columns 6 and 7 both read bitmap column 3.
        for (int x = 0; x < w; ++x) row[x] = static_cast<png_byte>(getpixel(bmp, x / scale, y / scale));
    });
}

}  // namespace preview
