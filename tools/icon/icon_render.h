// The game's icon: a sprite of its art, through the game palette, as a
// square true-colour picture of any size.
#pragma once

#include <cstdint>
#include <vector>

#include "common/indexed_image.h"
#include "common/palette.h"

namespace tools {

// Pixels 0xAARRGGBB, row by row, size * size of them.
struct IconImage {
    int size = 0;
    std::vector<uint32_t> argb;
};

// The sprite centred on a transparent square. At sizes that hold the whole
// sprite it is enlarged by the largest whole factor that fits, each pixel a
// sharp square as in the game; below that it is shrunk by averaging the
// area each icon pixel covers (colour weighted by coverage), so that small
// icons keep the shape instead of dropping rows. Index 0 is transparent.
IconImage render_icon(const IndexedImage& sprite, const Palette& palette, int size);

}  // namespace tools
