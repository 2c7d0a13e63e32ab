/*
 * Encodes an indexed picture through libpng into a byte vector in memory, repeating pixels and
 * rows by the scale as it writes. Any libpng failure ends in an empty vector.
 */
#include "platform/internal/display/png_picture.h"

#include <png.h>

#include <csetjmp>

#include "rules/colour.h"

namespace {
// libpng calls this with each piece of output; the vector it appends to is the pointer given to
// png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void no_flush(png_structp) {}
}  // namespace

std::vector<uint8_t> png_picture(const uint8_t* pixels, int w, int h, const RGB* palette, int scale)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is also null when the write struct could not be
    // made.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<png_byte> row(size_t(w) * scale);
    // libpng reports an error by jumping back here, so this must be set before the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_IHDR(png, info, png_uint_32(w * scale), png_uint_32(h * scale), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {png_byte(widen_6_to_8(palette[i].r)), png_byte(widen_6_to_8(palette[i].g)),
                      png_byte(widen_6_to_8(palette[i].b))};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < h * scale; ++y) {
        const uint8_t* src = pixels + size_t(y / scale) * w;
        // At scale 3, output columns 0 to 2 all read source pixel 0.
        for (int x = 0; x < w * scale; ++x) row[size_t(x)] = src[x / scale];
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
