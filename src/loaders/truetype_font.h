// TrueType font files as bitmap fonts of the game library.
#pragma once

#include "platform/allegro312.h"

// Renders the characters 32-127 of the TrueType file at the given size in
// points into a proportional FONT; null when the file cannot be used.
// smoothing is kept only because the game library's interface has it: glyphs
// are always one bit per pixel.
FONT* load_truetype_font(const char* filename, int points_w, int points_h, int smoothing);
