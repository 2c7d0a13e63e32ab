// Saves an 8-bit bitmap as a PNG through its palette, each pixel scaled up
// to a square of `scale` pixels, with the VGA's 6-bit components stretched
// to 8 bits as a screen shows them.
#pragma once

#include "platform/allegro312.h"

#include <string>

namespace preview {

void write_png(const std::string& path, BITMAP* bmp, const PALETTE pal, int scale);

}  // namespace preview
