// A GIF object decoded for inspection: its logical screen, its global
// colour table as stored, and its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data_test {

struct GifImage {
    bool ok = false;
    std::string signature;  // "GIF87a" or "GIF89a"
    int width = 0, height = 0;
    int table_entries = 0;             // size of the global colour table
    std::vector<unsigned char> table;  // 3 bytes an entry, as stored
    std::vector<uint8_t> pixels;       // width x height, 0 outside the image
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Luma of a pixel through the colour table, 0-255.
    double luma(int x, int y) const;
};

GifImage decode_gif(const std::vector<unsigned char>& bytes);

}  // namespace data_test
