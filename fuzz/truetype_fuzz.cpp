// libFuzzer target for the TrueType loader: any bytes as a font file, loaded
// at the game's two sizes, then every code drawn and measured, must give a
// font or null without a stray read or write, a leak or undefined behaviour.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "loaders/truetype_font.h"
#include "memory_file.h"

namespace {
// The sizes in points that start-up asks for (small font, big font).
constexpr int kGameSizes[] = {12, 25};

void draw_and_measure_every_code(FONT* font, BITMAP* canvas)
{
    for (int code = 1; code < 256; ++code) {
        const char text[2] = {char(code), 0};
        textout_ex(canvas, font, text, 10, 10, 15, -1);
        textout_ex(canvas, font, text, -5, -5, -1, 0);  // partly off the bitmap
        (void)text_length(font, text);
    }
    (void)text_height(font);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_uformat(U_ASCII);
    set_color_depth(8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryFile file(data, size);
    if (!file.ok()) return 0;
    static BITMAP* canvas = create_bitmap_ex(8, 320, 200);
    for (int points : kGameSizes) {
        FONT* font = load_truetype_font(file.path().c_str(), points, points, 0);
        if (!font) continue;
        draw_and_measure_every_code(font, canvas);
        destroy_font(font);
    }
    return 0;
}
