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

// Columns [c0, c1) of one source row looked up and filled out.
void fill_row(const uint8_t* in, const std::vector<FillTap>& cols, int c0, int c1,
              const PaletteTable lut, uint32_t* out)
{
    for (int x = c0; x < c1; ++x) {
        const FillTap& t = cols[size_t(x)];
        const uint32_t c = lut[in[t.source]];
        out[x - c0] = t.weight == kFillWeightOne ? c : blend(c, lut[in[t.source + 1]], t.weight);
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

FillTaps fill_taps(const PictureLayout& layout, int w, int h)
{
    return {fill_taps(w, layout.width), fill_taps(h, layout.height)};
}

FillSpan fill_span(int s0, int s1, int source, int screen)
{
    // Source pixel s covers [s * screen, (s + 1) * screen) in units of
    // 1/source of a screen pixel: the span is the screen pixels that meet it.
    const long a = long(s0) * screen, b = long(s1) * screen;
    return {int(a / source), int((b + source - 1) / source)};
}

void fill_rect(const uint8_t* const* src, int w, int x0, int x1, int y0, int y1,
               const PaletteTable lut, const PictureLayout& layout, const FillTaps& taps,
               uint32_t* const* dst)
{
    const int h = int(layout.row_top.size()) - 1;
    const FillSpan cs = fill_span(x0, x1, w, layout.width);
    const FillSpan rs = fill_span(y0, y1, h, layout.height);
    const int n = cs.end - cs.first;
    // Source rows filled out over the span, kept for the screen rows after:
    // one even and one odd, so the two rows a blend reads never share a place.
    std::vector<uint32_t> line[2] = {std::vector<uint32_t>(size_t(n)),
                                     std::vector<uint32_t>(size_t(n))};
    int filled[2] = {-1, -1};
    auto row = [&](int y) -> const uint32_t* {
        const int i = y & 1;
        if (filled[i] != y) fill_row(src[y], taps.cols, cs.first, cs.end, lut, line[i].data());
        filled[i] = y;
        return line[i].data();
    };
    const size_t bytes = size_t(n) * sizeof(uint32_t);
    for (int r = rs.first; r < rs.end; ++r) {
        const FillTap& t = taps.rows[size_t(r)];
        uint32_t* out = dst[layout.y0 + r] + layout.x0 + cs.first;
        const uint32_t* a = row(t.source);
        if (t.weight == kFillWeightOne) {
            std::memcpy(out, a, bytes);
            continue;
        }
        const uint32_t* b = row(t.source + 1);
        for (int x = 0; x < n; ++x) out[x] = blend(a[x], b[x], t.weight);
    }
}
