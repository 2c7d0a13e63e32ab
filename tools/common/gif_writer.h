// Writes an indexed picture as a single-image GIF whose global colour table
// is the whole 256-entry palette, so that loading any of the game's images
// leaves the same palette behind.
#pragma once

#include <string>

#include "common/indexed_image.h"
#include "common/palette.h"

namespace tools {

// Throws std::runtime_error when giflib reports an error.
void write_gif(const std::string& path, const IndexedImage& image, const Palette& palette);

}  // namespace tools
