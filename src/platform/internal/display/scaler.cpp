#include "platform/internal/display/scaler.h"

#include <cstring>

void scale_rows(const uint8_t* const* src, int w, int y0, int y1, const PaletteTable lut,
                const PictureLayout& layout, uint32_t* const* dst)
{
    const int s = layout.scale;
    const size_t row_bytes = size_t(w) * size_t(s) * sizeof(uint32_t);
    for (int y = y0; y < y1; ++y) {
        int top = layout.y0 + layout.row_top[size_t(y)];
        int bottom = layout.y0 + layout.row_top[size_t(y) + 1];
        uint32_t* out = dst[top] + layout.x0;
        const uint8_t* in = src[y];
        if (s == 1) {
            for (int x = 0; x < w; ++x) out[x] = lut[in[x]];
        } else {
            for (int x = 0; x < w; ++x) {
                uint32_t c = lut[in[x]];
                for (int i = 0; i < s; ++i) *out++ = c;
            }
        }
        for (int r = top + 1; r < bottom; ++r)
            std::memcpy(dst[r] + layout.x0, dst[top] + layout.x0, row_bytes);
    }
}
