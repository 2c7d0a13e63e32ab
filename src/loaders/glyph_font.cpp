/*
 * Builds an empty colour font around one range of codes, whose slot array is then reached through
 * font->data. Slot 32 has to be filled before the low codes are copied from it.
 */
#include "loaders/glyph_font.h"

#include <allegro/internal/aintern.h>

#include <cstdlib>

// The library frees a colour font's records with free(), so they are made
// with malloc.
FONT* make_glyph_font(int height)
{
    FONT* font = static_cast<FONT*>(std::malloc(sizeof(FONT)));
    FONT_COLOR_DATA* range = static_cast<FONT_COLOR_DATA*>(std::malloc(sizeof(FONT_COLOR_DATA)));
    // Zeroed, so every code starts without a glyph.
    BITMAP** slots = static_cast<BITMAP**>(std::calloc(GLYPH_FONT_CODES, sizeof(BITMAP*)));
    if (!font || !range || !slots) {
        // free ignores null, so whichever allocations succeeded are released.
        std::free(font);
        std::free(range);
        std::free(slots);
        return nullptr;
    }
    range->begin = 0;
    // One past the last code: 256 for codes 0 to 255.
    range->end = GLYPH_FONT_CODES;
    range->bitmaps = slots;
    range->next = nullptr;
    font->data = range;
    font->height = height;
    font->vtable = font_vtable_color;
    return font;
}

BITMAP** glyph_font_slots(FONT* font) { return static_cast<FONT_COLOR_DATA*>(font->data)->bitmaps; }

void copy_glyph_to_low_codes(FONT* font)
{
    BITMAP** slots = glyph_font_slots(font);
    const BITMAP* glyph = slots[GLYPH_FONT_FIRST_DRAWN];
    if (!glyph) return;
    for (int code = 0; code < GLYPH_FONT_FIRST_DRAWN; ++code) {
        BITMAP* copy = create_bitmap_ex(8, glyph->w, glyph->h);
        if (copy) blit(const_cast<BITMAP*>(glyph), copy, 0, 0, 0, 0, glyph->w, glyph->h);
        // Null when the copy failed, leaving that code without a glyph.
        slots[code] = copy;
    }
}
