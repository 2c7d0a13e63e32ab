// The block structure of a GIF file (GIF87a, GIF89a): header, logical screen,
// colour tables, extensions and images.
#pragma once

#include "platform/allegro312.h"

// The most pixels a logical screen may have: 4096x4096, far above the
// game's 320x200 pictures, so a few edited header bytes cannot make one
// image need gigabytes.
constexpr long gif_largest_screen_pixels = 4096L * 4096L;

// Reads the GIF from the open file into a new 8-bit bitmap the size of its
// logical screen, every image of the file drawn into it in file order, and
// the colour tables into pal (never null here). Returns null when the file
// does not begin with "GIF" or has no usable logical screen (none, or more
// than gif_largest_screen_pixels), or when the
// bitmap cannot be made. Leaves the file open.
BITMAP* read_gif_stream(PACKFILE* file, RGB* pal);
