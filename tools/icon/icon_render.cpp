/*
 * Scales a palette sprite to a square icon by one of two routes: whole pixel blocks when the
 * sprite's longest side fits, area averages when it does not. Both start from an all-zero, fully
 * transparent picture and write only where the sprite has ink.
 */
#include "icon/icon_render.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// Clamped before rounding, so that a sum slightly above 255 cannot spill into the neighbouring
// component's bits.
uint32_t pack(double a, double r, double g, double b) {
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// The sprite pixel's colour in 8-bit components, as the screen shows it.
void colour_of(const Palette& palette, uint8_t index, double& r, double& g, double& b) {
    r = to8(palette[index].r);
    g = to8(palette[index].g);
    b = to8(palette[index].b);
}

}  // namespace

IconImage render_icon(const IndexedImage& sprite, const Palette& palette, int size) {
    IconImage icon;
    icon.size = size;
    icon.argb.assign(static_cast<size_t>(size) * size, 0);
    const int longest = std::max(sprite.width, sprite.height);
    if (size >= longest) {
        // A 20 by 30 sprite at size 64 gives k = 2, a 40 by 60 picture placed at x0 = 12, y0 = 2.
        const int k = size / longest;
        const int x0 = (size - sprite.width * k) / 2, y0 = (size - sprite.height * k) / 2;
        for (int y = 0; y < sprite.height * k; ++y)
            for (int x = 0; x < sprite.width * k; ++x) {
                uint8_t i = sprite.at(x / k, y / k);
                if (i == 0) continue;
                double r, g, b;
                colour_of(palette, i, r, g, b);
                icon.argb[static_cast<size_t>(y0 + y) * size + x0 + x] = pack(255, r, g, b);
            }
        return icon;
    }
    // Each icon pixel covers a square of `step` sprite pixels, the sprite
    // centred in the square of its longest side.
    const double step = static_cast<double>(longest) / size;
    const double ox = (longest - sprite.width) / 2.0, oy = (longest - sprite.height) / 2.0;
    for (int v = 0; v < size; ++v)
        for (int u = 0; u < size; ++u) {
            double cover = 0, r = 0, g = 0, b = 0;
            const double sx0 = u * step - ox, sy0 = v * step - oy;
            // std::floor, not a plain cast, since the start can be negative where the centred
            // sprite leaves a margin: -0.5 must begin at column -1. The inside test then drops
            // such columns.
            for (int y = static_cast<int>(std::floor(sy0)); y < std::ceil(sy0 + step); ++y)
                for (int x = static_cast<int>(std::floor(sx0)); x < std::ceil(sx0 + step); ++x) {
                    if (!sprite.inside(x, y) || sprite.at(x, y) == 0) continue;
                    // The weight is the area shared by the sprite pixel and the icon pixel's
                    // square. With a 30 by 30 sprite at size 16, step is 1.875 and icon column 1
                    // spans 1.875 to 3.75, so sprite columns 1, 2 and 3 count with widths 0.125, 1
                    // and 0.75.
                    const double w = (std::min<double>(x + 1, sx0 + step) - std::max<double>(x, sx0)) *
                                     (std::min<double>(y + 1, sy0 + step) - std::max<double>(y, sy0));
                    double pr, pg, pb;
                    colour_of(palette, sprite.at(x, y), pr, pg, pb);
                    cover += w;
                    r += pr * w;
                    g += pg * w;
                    b += pb * w;
                }
            if (cover <= 0) continue;
            const double area = step * step;
            // Colour is divided by the covered area, alpha by the whole square. A square half
            // covered by one colour thus keeps that colour unchanged and gets alpha 128, instead
            // of darkening towards the transparent part.
            icon.argb[static_cast<size_t>(v) * size + u] = pack(255 * cover / area, r / cover, g / cover, b / cover);
        }
    return icon;
}

}  // namespace tools
