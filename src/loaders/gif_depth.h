// Loaded 8-bit images in the colour depth the game library wants them in.
#pragma once

#include "platform/allegro312.h"

// Returns bmp when the library's rule for loaded 8-bit images (by default:
// the current colour depth when that is not 8) says 8 bits; otherwise a copy
// in that depth, converted through pal, and bmp is destroyed. Null (and bmp
// destroyed) when the copy cannot be made.
BITMAP* gif_to_load_depth(BITMAP* bmp, const RGB* pal);
