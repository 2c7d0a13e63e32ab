#include "platform/internal/display/presenter.h"

#include <cstring>

#include "rules/colour.h"

namespace {
int widen(unsigned char c6) { return widen_6_to_8(c6 & 0x3F); }
}  // namespace

uint32_t window_pixel(const RGB& c)
{
    return uint32_t(makecol32(widen(c.r), widen(c.g), widen(c.b)));
}

void presenter_start(Presenter& p, BITMAP* target, int w, int h, int scale, bool aspect)
{
    p.target = target;
    p.layout = layout_picture(w, h, scale, aspect, target->w, target->h);
    p.shown.assign(size_t(w) * size_t(h), 0);
    presenter_set_palette(p, black_palette);
    clear_to_color(target, int(window_pixel(black_palette[0])));
    p.whole_window = true;
}

void presenter_set_palette(Presenter& p, const RGB* palette)
{
    for (int i = 0; i < 256; ++i) p.lut[i] = window_pixel(palette[i]);
    p.every_row = true;
}

RowBand presenter_present(Presenter& p, const BITMAP* src)
{
    const int w = src->w, h = src->h;
    auto dst = reinterpret_cast<uint32_t* const*>(p.target->line);
    auto lines = reinterpret_cast<const uint8_t* const*>(src->line);
    int first = h, last = -1;
    for (int y = 0; y < h; ++y) {
        uint8_t* kept = &p.shown[size_t(y) * size_t(w)];
        if (!p.every_row && std::memcmp(kept, lines[y], size_t(w)) == 0) continue;
        std::memcpy(kept, lines[y], size_t(w));
        // Rows that changed are converted in runs, each run in one call.
        int end = y + 1;
        while (end < h && (p.every_row || std::memcmp(&p.shown[size_t(end) * size_t(w)], lines[end],
                                                      size_t(w)) != 0)) {
            std::memcpy(&p.shown[size_t(end) * size_t(w)], lines[end], size_t(w));
            ++end;
        }
        scale_rows(lines, w, y, end, p.lut, p.layout, dst);
        if (first == h) first = y;
        last = end - 1;
        y = end - 1;
    }
    RowBand band;
    if (p.whole_window) {
        band = {0, p.target->h};
    } else if (last >= first) {
        band = {p.layout.y0 + p.layout.row_top[size_t(first)],
                p.layout.y0 + p.layout.row_top[size_t(last) + 1]};
    }
    p.every_row = p.whole_window = false;
    return band;
}
