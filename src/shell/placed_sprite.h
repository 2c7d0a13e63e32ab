// An image placed on the screen: its top-left corner and the bitmap it owns.
#pragma once

#include <cstdint>

#include "platform/allegro312.h"

struct PLACED_SPRITE {
    int32_t x = 0;
    int32_t y = 0;
    BITMAP* bmp = nullptr;
};

// Stores the position; draws nothing.
void place_sprite(PLACED_SPRITE& sprite, int32_t x, int32_t y);
// draw_sprite of bmp into draw_target at (x, y).
void draw_placed_sprite(const PLACED_SPRITE& sprite);
// place_sprite, then draw_placed_sprite.
void move_placed_sprite(PLACED_SPRITE& sprite, int32_t x, int32_t y);
// Frees bmp; the record itself stays.
void destroy_placed_sprite(PLACED_SPRITE& sprite);
