#include "preview/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace preview {

void write_png(const std::string& path, BITMAP* bmp, const PALETTE pal, int scale) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": libpng failed");
    }
    png_init_io(png, file.get());
    const int w = bmp->w * scale, h = bmp->h * scale;
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    auto to8 = [](int v) { return static_cast<png_byte>((v * 255 + 31) / 63); };
    for (int i = 0; i < 256; ++i) colours[i] = {to8(pal[i].r), to8(pal[i].g), to8(pal[i].b)};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) row[x] = static_cast<png_byte>(getpixel(bmp, x / scale, y / scale));
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

}  // namespace preview
