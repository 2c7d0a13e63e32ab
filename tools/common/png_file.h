// Writes a PNG file with libpng: the one place the tools set up its writer
// and turn its errors into exceptions.
#pragma once

#include <png.h>

#include <functional>
#include <string>
#include <vector>

namespace tools {

// A width x height image of the given libpng colour type (PNG_COLOR_TYPE_PALETTE
// with its palette, or PNG_COLOR_TYPE_RGBA with an empty one), 8 bits a
// sample. fill_row writes row y into a buffer of width * samples bytes.
// Throws std::runtime_error naming the path when the file cannot be written.
void write_png_file(const std::string& path, int width, int height, int colour_type,
                    const std::vector<png_color>& palette, const std::function<void(int y, png_byte* row)>& fill_row);

}  // namespace tools
