// A sprite source: a legend that gives each character a palette index, then
// the picture as a grid of those characters, one character a pixel.
//
//   legend
//   .  0     transparent
//   k  248   black inside the sprite (index 0 would show through)
//   grid
//   ..kk..
//   .kkkk.
#pragma once

#include <string>

#include "common/indexed_image.h"

namespace tools {

// Throws std::runtime_error, naming the line, on an unknown character, rows
// of unequal width, a legend index outside 0-255 or a missing section.
IndexedImage read_sprite_file(const std::string& path);

}  // namespace tools
