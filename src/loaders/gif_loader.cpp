#include "loaders/gif_loader.h"

#include "loaders/gif_depth.h"
#include "loaders/gif_stream.h"

BITMAP* read_gif_bitmap(const char* path, RGB* pal)
{
    PACKFILE* f = pack_fopen(path, "r");
    if (!f) return nullptr;
    // Without a palette from the caller the colours still go somewhere: a
    // conversion to another depth needs them.
    static PALLETE own_colours;
    if (!pal) {
        for (RGB& c : own_colours) c = RGB{0, 0, 0, 0};
        pal = own_colours;
    }
    BITMAP* bmp = read_gif_stream(f, pal);
    pack_fclose(f);
    return bmp ? gif_to_load_depth(bmp, pal) : nullptr;
}
