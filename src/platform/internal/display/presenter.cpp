#include "platform/internal/display/presenter.h"

#include <algorithm>
#include <cstring>

#include "rules/colour.h"

namespace {
int widen(unsigned char c6) { return widen_6_to_8(c6 & 0x3F); }

// Whether columns [x0, x1) of rows [y0, y1) differ from what was shown,
// copying them into `shown` when they do.
bool take_changed(Presenter& p, const uint8_t* const* lines, int w, int x0, int x1, int y0, int y1)
{
    bool changed = p.every_row;
    for (int y = y0; y < y1 && !changed; ++y)
        changed = std::memcmp(&p.shown[size_t(y) * size_t(w) + size_t(x0)], lines[y] + x0,
                              size_t(x1 - x0)) != 0;
    if (!changed) return false;
    for (int y = y0; y < y1; ++y)
        std::memcpy(&p.shown[size_t(y) * size_t(w) + size_t(x0)], lines[y] + x0, size_t(x1 - x0));
    return true;
}

// Adds a tile row's run of changed tiles, merged with the rectangle above
// when that covers the same columns and ends where this one begins.
void add_run(std::vector<PictureRect>& rects, PictureRect r)
{
    for (auto it = rects.rbegin(); it != rects.rend() && it->y + it->h >= r.y; ++it) {
        if (it->x == r.x && it->w == r.w && it->y + it->h == r.y) {
            it->h += r.h;
            return;
        }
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
    p.changed.clear();
    for (int y0 = 0; y0 < h; y0 += kTileH) {
        const int y1 = std::min(h, y0 + kTileH);
        // Most tile rows are unchanged: one comparison of their whole rows first.
        bool any = p.every_row;
        for (int y = y0; y < y1 && !any; ++y)
            any = std::memcmp(&p.shown[size_t(y) * size_t(w)], lines[y], size_t(w)) != 0;
        if (!any) continue;
        int run = -1;  // first column of the run of changed tiles in progress
        for (int x0 = 0; x0 < w + kTileW; x0 += kTileW) {
            const bool changed = x0 < w &&
                                 take_changed(p, lines, w, x0, std::min(w, x0 + kTileW), y0, y1);
            if (changed && run < 0) run = x0;
            if (!changed && run >= 0) {
                const int x1 = std::min(w, x0);
                scale_rect(lines, run, x1, y0, y1, p.lut, p.layout, dst);
                add_run(p.changed, {run, y0, x1 - run, y1 - y0});
                run = -1;
            }
        }
    }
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
    return {l.x0 + r.x * l.scale, l.y0 + top, r.w * l.scale, l.row_top[size_t(r.y + r.h)] - top};
}
