/*
 * Streams an image to disk one row at a time through a single reused buffer that the caller's
 * function fills. The file handle closes itself on every way out.
 */
#include "common/png_file.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tools {

void write_png_file(const std::string& path, int width, int height, int colour_type,
                    const std::vector<png_color>& palette, const std::function<void(int y, png_byte* row)>& fill_row) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the writing
    // calls. Its structures are freed here before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": libpng failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    const size_t samples = colour_type == PNG_COLOR_TYPE_RGBA ? 4 : 1;
    std::vector<png_byte> row(static_cast<size_t>(width) * samples);
    for (int y = 0; y < height; ++y) {
        fill_row(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Forces out buffered data while a failure can still be reported; the result of the automatic
    // fclose is dropped.
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": cannot write");
}

}  // namespace tools
