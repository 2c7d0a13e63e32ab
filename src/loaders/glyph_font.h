// Fonts of the game library made of 8-bit glyph bitmaps, in the library's own
// layout: one range of character codes 0 to 255, a glyph bitmap or none for
// each code. A code without a glyph draws nothing and advances by 0.
#pragma once

#include "platform/allegro312.h"

constexpr int GLYPH_FONT_CODES = 256;
constexpr int GLYPH_FONT_FIRST_DRAWN = 32;  // codes below it draw as this code

// A font of the given height with no glyphs; null when it cannot be
// allocated. destroy_font frees it with every glyph put into it.
FONT* make_glyph_font(int height);

// The font's glyph slots, indexed by character code.
BITMAP** glyph_font_slots(FONT* font);

// Gives each code below 32 a copy of the glyph of code 32 (each slot owns its
// bitmap), so that they draw and advance alike.
void copy_glyph_to_low_codes(FONT* font);
