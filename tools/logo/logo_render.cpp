/*
 * Draws the word in two passes. The first sets the ink of the letters in one mask, the second
 * picks each pixel's colour from that mask: the chrome face with its bevel on ink, else the
 * outline near ink, else the shadow. It relies on what read_logo_file checks: a word that is not
 * empty, a grid for each of its letters, and equal heights, since the first letter's height serves
 * for all.
 */
#include "logo/logo_render.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools {

namespace {

constexpr int kOutline = 2;       // dark ring round the letters
constexpr int kShadow = 3;        // drop shadow offset, right and down
constexpr int kBevel = 2;         // width of the lit and shaded edges
constexpr double kHorizon = 0.5;  // where the chrome's sky meets its ground

// Ink of one letter at a pixel: the letter's cells interpolated between
// their centres, so that straight edges stay on the cell borders while
// corners and staircases round off.
bool letter_ink(const std::vector<std::string>& rows, int cell_w, int cell_h, int px, int py) {
    // Position in cells, shifted so that whole numbers fall on cell centres. With cells 8 pixels
    // wide, px = 0 gives u = -0.4375, so cx = -1 and fx = 0.5625: column 0 already has more than
    // half the weight, which keeps a straight edge on the cell border.
    const double u = (px + 0.5) / cell_w - 0.5, v = (py + 0.5) / cell_h - 0.5;
    const int cx = static_cast<int>(std::floor(u)), cy = static_cast<int>(std::floor(v));
    const double fx = u - cx, fy = v - cy;
    auto cell = [&](int x, int y) -> double {
        // Cells outside the grid count as empty; cx starts at -1 and cx + 1 can reach the column
        // count.
        if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 || x >= static_cast<int>(rows[0].size())) return 0;
        return rows[y][x] == 'X' ? 1 : 0;
    };
    const double top = cell(cx, cy) * (1 - fx) + cell(cx + 1, cy) * fx;
    const double bottom = cell(cx, cy + 1) * (1 - fx) + cell(cx + 1, cy + 1) * fx;
    // At the outer corner pixel of a lone 8 by 8 cell both weights are 0.5625 and their product
    // about 0.32, so the corner is cut off.
    return top * (1 - fy) + bottom * fy >= 0.5;
}

Rgb chrome(double t) {
    if (t < kHorizon) {
        const double s = t / kHorizon;
        return mix(Rgb{63, 63, 63}, Rgb{22, 34, 58}, std::pow(s, 0.8));
    }
    if (t < kHorizon + 0.06) return Rgb{6, 6, 20};
    const double s = (t - kHorizon - 0.06) / (1 - kHorizon - 0.06);
    return mix(Rgb{56, 18, 4}, Rgb{63, 60, 26}, s);
}

}  // namespace

Canvas render_logo(const LogoSource& logo) {
    const int rows = static_cast<int>(logo.letters.at(logo.word[0]).size());
    const int text_h = rows * logo.cell_h;
    int text_w = 0;
    for (size_t i = 0; i < logo.word.size(); ++i)
        text_w += static_cast<int>(logo.letters.at(logo.word[i])[0].size()) * logo.cell_w + (i ? logo.gap : 0);

    // The outline needs room on both sides, the shadow only on the right and at the bottom.
    const int w = text_w + 2 * kOutline + kShadow, h = text_h + 2 * kOutline + kShadow;
    std::vector<char> ink(static_cast<size_t>(w) * h, 0);
    // Outside the mask there is no ink, so the tests below can look past the borders freely.
    auto ink_at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && ink[y * w + x]; };
    int left = kOutline;
    for (char ch : logo.word) {
        const auto& grid = logo.letters.at(ch);
        const int lw = static_cast<int>(grid[0].size()) * logo.cell_w;
        for (int y = 0; y < text_h; ++y)
            for (int x = 0; x < lw; ++x)
                if (letter_ink(grid, logo.cell_w, logo.cell_h, x, y)) ink[(y + kOutline) * w + x + left] = 1;
        left += lw + logo.gap;
    }

    Canvas c(w, h, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (ink_at(x, y)) {
                // bevel: towards the nearest edge, lit when the edge faces up-left
                double face = 0;
                for (int d = 1; d <= kBevel; ++d) {
                    // k falls from 1 at the edge pixel to 0.5 one pixel further in, so a lit edge
                    // is mixed with white by 0.55 and then 0.275.
                    const double k = (kBevel + 1 - d) / double(kBevel);
                    if (!ink_at(x - d, y) || !ink_at(x, y - d)) face = std::max(face, 0.55 * k);
                    if (!ink_at(x + d, y) || !ink_at(x, y + d)) face = std::min(face, -0.5 * k);
                }
                const Rgb base = chrome((y - kOutline + 0.5) / text_h);
                c.at(x, y) = face >= 0 ? mix(base, Rgb{63, 63, 63}, face) : mix(base, Rgb{4, 4, 14}, -face);
                c.cover(x, y) = 1;
                continue;
            }
            // Distance to the nearest ink, the larger of the two axis offsets, so the ring is
            // square at corners. It is 1 or 2 within the outline, as ink itself was handled above;
            // 99 means none was found.
            int near = 99;
            for (int dy = -kOutline; dy <= kOutline; ++dy)
                for (int dx = -kOutline; dx <= kOutline; ++dx)
                    if (ink_at(x + dx, y + dy)) near = std::min(near, std::max(std::abs(dx), std::abs(dy)));
            if (near <= kOutline) {
                c.at(x, y) = near == 1 ? Rgb{6, 6, 18} : Rgb{0, 0, 0};
                c.cover(x, y) = 1;
            } else if (ink_at(x - kShadow, y - kShadow)) {
                c.at(x, y) = Rgb{6, 1, 10};
                c.cover(x, y) = 1;
            }
        }
    return c;
}

}  // namespace tools
