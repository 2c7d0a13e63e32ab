/*
 * Draws a rectangle of source pixels at a whole scale: each source row is looked up once into its
 * first screen row, and that finished row is then copied down.
 */
#include "platform/internal/display/scaler.h"

#include <cstring>

void scale_rect(const uint8_t* const* src, int x0, int x1, int y0, int y1, const PaletteTable lut,
                const PictureLayout& layout, uint32_t* const* dst)
{
    const int s = layout.scale;
    const int left = layout.x0 + x0 * s;
    const size_t row_bytes = size_t(x1 - x0) * size_t(s) * sizeof(uint32_t);
    for (int y = y0; y < y1; ++y) {
        int top = layout.y0 + layout.row_top[size_t(y)];
        int bottom = layout.y0 + layout.row_top[size_t(y) + 1];
        uint32_t* out = dst[top] + left;
        const uint8_t* in = src[y];
        if (s == 1) {
            for (int x = x0; x < x1; ++x) *out++ = lut[in[x]];
        } else {
            for (int x = x0; x < x1; ++x) {
                uint32_t c = lut[in[x]];
                for (int i = 0; i < s; ++i) *out++ = c;
            }
        }
        // The number of copies varies with the aspect: at scale 2 a source row covers two or three
        // screen rows.
        for (int r = top + 1; r < bottom; ++r)
            std::memcpy(dst[r] + left, dst[top] + left, row_bytes);
    }
}
