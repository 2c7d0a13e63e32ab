// Turns a true-colour canvas into palette indexes: each pixel takes the
// nearest of the allowed palette entries, after an ordered (Bayer) dither
// that breaks smooth gradients into the ramps' steps. Pixels whose coverage
// is under one half become index 0, the transparent colour of sprites.
#pragma once

#include <string>
#include <vector>

#include "common/canvas.h"
#include "common/indexed_image.h"
#include "common/palette.h"

namespace tools {

// dither: the spread of the dither offsets in 6-bit component units (0 for
// none). allowed must not be empty; index 0 in it is chosen only for its
// colour (black), never as transparency.
IndexedImage quantize(const Canvas& canvas, const Palette& palette, const std::vector<int>& allowed, double dither);

// "0 104-151 240-247" -> the indexes; throws std::invalid_argument on a
// word that is not an index or a range within 0-255.
std::vector<int> parse_index_list(const std::vector<std::string>& words);

}  // namespace tools
