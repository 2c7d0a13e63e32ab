/*
 * Keeps a bitmap's position and draws it there; moving stores the coordinates first, because
 * drawing reads them back from the record.
 */
#include "shell/placed_sprite.h"

#include "shell/startup.h"

void place_sprite(PLACED_SPRITE& sprite, int32_t x, int32_t y)
{
    sprite.x = x;
    sprite.y = y;
}

void draw_placed_sprite(const PLACED_SPRITE& sprite)
{
    draw_sprite(draw_target, sprite.bmp, sprite.x, sprite.y);
}

void move_placed_sprite(PLACED_SPRITE& sprite, int32_t x, int32_t y)
{
    place_sprite(sprite, x, y);
    draw_placed_sprite(sprite);
}

// The pointer keeps its old value, so code that runs on must null it, as forget_resources() does.
void destroy_placed_sprite(PLACED_SPRITE& sprite) { destroy_bitmap(sprite.bmp); }
