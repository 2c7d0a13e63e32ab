// Whole 320x200 pictures of palette indexes kept as PNG files, with the
// game's palette so that they can be looked at; the indexes are what counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/allegro312.h"

namespace pictures {

struct PICTURE {
    int width = 0, height = 0;
    std::vector<uint8_t> index;  // row after row
};

// The 8-bit bitmap's pixels.
PICTURE picture_of(const BITMAP* bmp);
// False when the file cannot be written.
bool write_png(const std::string& path, const PICTURE& p, const RGB* pal);
// An empty picture when the file cannot be read as an 8-bit palette PNG.
PICTURE read_png(const std::string& path);

// Where two pictures of one size differ: empty when they agree, else the
// count of differing pixels, their bounding box and the first of them (in
// row order) with both values.
std::string difference(const PICTURE& expected, const PICTURE& actual);

}  // namespace pictures
