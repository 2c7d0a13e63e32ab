/*
 * Turns 8-bit bitmaps into arrays of palette indexes, stores those as PNG files through libpng,
 * reads them back and says where two of them differ. The indexes pass through unchanged in both
 * directions; the palette goes into the file only for viewers, and reading ignores it. Failures
 * come back as false or as an empty picture, not as exceptions.
 */
#include "picture_file.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "rules/colour.h"

namespace pictures {
namespace {
// The library's 6-bit palette components, shown as the window shows them.
uint8_t to_8_bits(int component) { return uint8_t(widen_6_to_8(component)); }

// unique_ptr calls this only for a non-null pointer, so a failed fopen leaves nothing to close.
struct FILE_CLOSER {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FILE_PTR = std::unique_ptr<FILE, FILE_CLOSER>;
}  // namespace

PICTURE picture_of(const BITMAP* bmp)
{
    PICTURE p;
    p.width = bmp->w;
    p.height = bmp->h;
    p.index.resize(size_t(p.width) * size_t(p.height));
    // Copied row by row through the line pointers, one byte per pixel, so the bitmap must have
    // colour depth 8.
    for (int y = 0; y < p.height; ++y)
        std::copy(bmp->line[y], bmp->line[y] + p.width, p.index.begin() + long(y) * p.width);
    return p;
}

bool write_png(const std::string& path, const PICTURE& p, const RGB* pal)
{
    FILE_PTR f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so every later failure ends in this
    // branch. It also takes a failed create call, since the destroy function accepts null
    // pointers.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All PAL_SIZE entries are read, so pal must point to a whole palette.
    png_color colours[PAL_SIZE];
    for (int i = 0; i < PAL_SIZE; ++i)
        colours[i] = {to_8_bits(pal[i].r), to_8_bits(pal[i].g), to_8_bits(pal[i].b)};
    png_set_PLTE(png, info, colours, PAL_SIZE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png, p.index.data() + size_t(y) * size_t(p.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

PICTURE read_png(const std::string& path)
{
    FILE_PTR f(std::fopen(path.c_str(), "rb"));
    if (!f) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, f.get());
    // The identity transform leaves the samples as stored, so an 8-bit palette file gives one
    // index per byte.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    PICTURE p;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
        p.width = int(png_get_image_width(png, info));
        p.height = int(png_get_image_height(png, info));
        // The rows belong to the libpng structs and must be copied before those are destroyed.
        png_bytepp rows = png_get_rows(png, info);
        p.index.resize(size_t(p.width) * size_t(p.height));
        for (int y = 0; y < p.height; ++y)
            std::copy(rows[y], rows[y] + p.width, p.index.begin() + long(y) * p.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return p;
}

// A file that could not be read arrives as 0x0, so against a real picture it shows up as a size
// difference.
std::string difference(const PICTURE& expected, const PICTURE& actual)
{
    std::ostringstream out;
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "size " << actual.width << "x" << actual.height << ", not " << expected.width << "x"
            << expected.height;
        return out.str();
    }
    long count = 0;
    // The box starts inside out, so the first differing pixel sets all four sides.
    int left = expected.width, top = expected.height, right = -1, bottom = -1;
    long first = -1;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const size_t i = size_t(y) * size_t(expected.width) + size_t(x);
            if (expected.index[i] == actual.index[i]) continue;
            if (first < 0) first = long(i);
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (count == 0) return "";
    // The position is unpacked from the index: at width 320, index 645 is (5, 2).
    out << count << " pixels differ, within x " << left << "-" << right << ", y " << top << "-"
        << bottom << "; the first at (" << first % expected.width << ", " << first / expected.width
        << ") is " << int(actual.index[size_t(first)]) << ", not "
        << int(expected.index[size_t(first)]);
    return out.str();
}

}  // namespace pictures
