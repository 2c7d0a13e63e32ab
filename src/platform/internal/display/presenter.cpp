#include "platform/internal/display/presenter.h"

#include <algorithm>
#include <cstring>

#include "rules/colour.h"

namespace {
int widen(unsigned char c6) { return widen_6_to_8(c6 & 0x3F); }

// Whether columns [x0, x1) of row y differ from what was shown, copying
// them into `shown` when they do. A whole tile is compared as two 8-byte
// words, a part tile byte by byte.
bool take_changed(Presenter& p, const uint8_t* line, int w, int x0, int x1, int y)
{
    uint8_t* kept = &p.shown[size_t(y) * size_t(w) + size_t(x0)];
    const uint8_t* now = line + x0;
    const size_t n = size_t(x1 - x0);
    bool changed = p.every_row;
    if (!changed && n == 16) {
        uint64_t a[2], b[2];
        std::memcpy(a, kept, 16);
        std::memcpy(b, now, 16);
        changed = ((a[0] ^ b[0]) | (a[1] ^ b[1])) != 0;
    } else if (!changed) {
        changed = std::memcmp(kept, now, n) != 0;
    }
    if (changed) std::memcpy(kept, now, n);
    return changed;
}

// Adds a tile row's run of changed tiles to the rectangle that ends just
// above it when their bounding box wastes little (at most a quarter of what
// they cover: sprites whose rows differ in width become one rectangle, not
// one per row), else as a rectangle of its own.
void add_run(std::vector<PictureRect>& rects, PictureRect r)
{
    for (auto it = rects.rbegin(); it != rects.rend() && it->y + it->h >= r.y; ++it) {
        if (it->y + it->h != r.y) continue;
        const int x0 = std::min(it->x, r.x), x1 = std::max(it->x + it->w, r.x + r.w);
        const int covered = it->w * it->h + r.w * r.h;
        if (x1 - x0 > it->w + r.w) continue;  // apart: no common or touching columns
        if ((x1 - x0) * (it->h + r.h) - covered > covered / 4) continue;
        it->x = x0;
        it->w = x1 - x0;
        it->h += r.h;
        return;
    }
    rects.push_back(r);
}
}  // namespace

uint32_t window_pixel(const RGB& c)
{
    return uint32_t(makecol32(widen(c.r), widen(c.g), widen(c.b)));
}

void presenter_start(Presenter& p, BITMAP* target, int w, int h, int scale, bool aspect)
{
    presenter_start(p, target, w, h, layout_picture(w, h, scale, aspect, target->w, target->h));
}

void presenter_start(Presenter& p, BITMAP* target, int w, int h, const PictureLayout& layout)
{
    p.target = target;
    p.layout = layout;
    p.w = w;
    p.taps = layout.fill ? fill_taps(layout, w, h) : FillTaps{};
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
    p.changed.clear();
    static_assert(kTileH == 1, "a tile is part of one row");
    for (int y0 = 0; y0 < h; ++y0) {
        const int y1 = y0 + 1;
        // Most rows are unchanged: one comparison of the whole row first.
        if (!p.every_row &&
            std::memcmp(&p.shown[size_t(y0) * size_t(w)], lines[y0], size_t(w)) == 0)
            continue;
        int run = -1;  // first column of the run of changed tiles in progress
        for (int x0 = 0; x0 < w + kTileW; x0 += kTileW) {
            const bool changed = x0 < w &&
                                 take_changed(p, lines[y0], w, x0, std::min(w, x0 + kTileW), y0);
            if (changed && run < 0) run = x0;
            if (!changed && run >= 0) {
                const int x1 = std::min(w, x0);
                if (!p.layout.fill) scale_rect(lines, run, x1, y0, y1, p.lut, p.layout, dst);
                add_run(p.changed, {run, y0, x1 - run, y1 - y0});
                run = -1;
            }
        }
    }
    // Filled, a screen pixel across an edge blends two source rows or
    // columns: each changed rectangle is made anew once the picture's
    // changes are all known, with the taps made at the start.
    if (p.layout.fill)
        for (const PictureRect& r : p.changed)
            fill_rect(lines, w, r.x, r.x + r.w, r.y, r.y + r.h, p.lut, p.layout, p.taps, dst);
    RowBand band;
    p.sent_whole = p.whole_window;
    if (p.whole_window) {
        band = {0, p.target->h};
    } else if (!p.changed.empty()) {
        band = {p.target->h, 0};
        for (const PictureRect& r : p.changed) {
            const PictureRect t = presenter_target_rect(p, r);
            band.top = std::min(band.top, t.y);
            band.bottom = std::max(band.bottom, t.y + t.h);
        }
    }
    p.every_row = p.whole_window = false;
    return band;
}

PictureRect presenter_target_rect(const Presenter& p, PictureRect r)
{
    const PictureLayout& l = p.layout;
    const int top = l.row_top[size_t(r.y)];
    const int height = picture_rows_end(l, r.y + r.h) - top;
    if (l.fill) {
        const FillSpan cols = fill_span(r.x, r.x + r.w, p.w, l.width);
        return {l.x0 + cols.first, l.y0 + top, cols.end - cols.first, height};
    }
    return {l.x0 + r.x * l.scale, l.y0 + top, r.w * l.scale, height};
}
