/*
 * Converts an 8-bit bitmap by blitting it into one of another depth, with pal selected just for
 * the blit to supply the colours.
 */
#include "loaders/gif_depth.h"

#include <allegro/internal/aintern.h>

BITMAP* gif_to_load_depth(BITMAP* bmp, const RGB* pal)
{
    const int depth = _color_load_depth(8, FALSE);
    if (depth == 8) return bmp;
    BITMAP* converted = create_bitmap_ex(depth, bmp->w, bmp->h);
    if (converted) {
        select_pallete(pal);
        blit(bmp, converted, 0, 0, 0, 0, bmp->w, bmp->h);
        unselect_pallete();
    }
    destroy_bitmap(bmp);
    return converted;
}
