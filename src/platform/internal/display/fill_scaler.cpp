#include "platform/internal/display/fill_scaler.h"

#include <cstring>

namespace {
// Per channel of 0x00RRGGBB: a's share of kFillWeightOne, the rest b's.
uint32_t blend(uint32_t a, uint32_t b, int weight)
{
    const uint32_t wa = uint32_t(weight), wb = uint32_t(kFillWeightOne - weight);
    const uint32_t rb = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb + 0x800080) >> 8;
    const uint32_t g = ((a & 0x00FF00) * wa + (b & 0x00FF00) * wb + 0x008000) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// One source row looked up and filled out to the picture's width.
void fill_row(const uint8_t* in, const std::vector<FillTap>& cols, const PaletteTable lut,
              uint32_t* out)
{
    for (size_t x = 0; x < cols.size(); ++x) {
        const FillTap& t = cols[x];
        const uint32_t c = lut[in[t.source]];
        out[x] = t.weight == kFillWeightOne ? c : blend(c, lut[in[t.source + 1]], t.weight);
    }
}
}  // namespace

std::vector<FillTap> fill_taps(int source, int screen)
{
    // Screen pixel i covers [i, i + 1) * source / screen of the source: in
    // units of 1/screen of a source pixel, [i * source, (i + 1) * source).
    std::vector<FillTap> taps(static_cast<size_t>(screen));
    for (int i = 0; i < screen; ++i) {
        const long left = long(i) * source, right = left + source;
        const int s = int(left / screen);
        const long edge = long(s + 1) * screen;  // where source pixel s ends
        const int weight = right <= edge
                               ? kFillWeightOne
                               : int(((edge - left) * kFillWeightOne + source / 2) / source);
        taps[size_t(i)] = {s, weight};
    }
    return taps;
}

void fill_rows(const uint8_t* const* src, int w, int y0, int y1, const PaletteTable lut,
               const PictureLayout& layout, uint32_t* const* dst)
{
    const int h = int(layout.row_top.size()) - 1;
    const std::vector<FillTap> cols = fill_taps(w, layout.width);
    const std::vector<FillTap> rows = fill_taps(h, layout.height);
    // Source rows filled out, kept for the screen rows after: one even and
    // one odd, so the two rows a blend reads never share a place.
    std::vector<uint32_t> line[2] = {std::vector<uint32_t>(size_t(layout.width)),
                                     std::vector<uint32_t>(size_t(layout.width))};
    int filled[2] = {-1, -1};
    auto row = [&](int y) -> const uint32_t* {
        const int i = y & 1;
        if (filled[i] != y) fill_row(src[y], cols, lut, line[i].data());
        filled[i] = y;
        return line[i].data();
    };
    const size_t bytes = size_t(layout.width) * sizeof(uint32_t);
    for (int r = layout.row_top[size_t(y0)]; r < picture_rows_end(layout, y1); ++r) {
        const FillTap& t = rows[size_t(r)];
        uint32_t* out = dst[layout.y0 + r] + layout.x0;
        const uint32_t* a = row(t.source);
        if (t.weight == kFillWeightOne) {
            std::memcpy(out, a, bytes);
            continue;
        }
        const uint32_t* b = row(t.source + 1);
        for (int x = 0; x < layout.width; ++x) out[x] = blend(a[x], b[x], t.weight);
    }
}
