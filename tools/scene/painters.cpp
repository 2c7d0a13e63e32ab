/*
 * Paints by walking over pixels and combining a computed colour with what the canvas already
 * holds, so the order of calls shapes the picture. The gradient overwrites the whole canvas; glow,
 * nebula, stars, sparkle and atmosphere add light; the planet covers what lies behind it; the calm
 * box dims what is there. Added light is not limited here, so a sum may pass 63. The round shapes
 * measure from pixel centres, hence the 0.5 in their distances.
 */
#include "scene/painters.h"

#include <algorithm>
#include <cmath>

#include "common/noise.h"

namespace tools {

namespace {

// Points outside the canvas are dropped, so stars and sparkles at an edge can light their
// neighbours without testing the position themselves.
void add(Canvas& c, int x, int y, Rgb v) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    c.at(x, y) = c.at(x, y) + v;
}

Rgb clamp63(Rgb v) { return {std::clamp(v.r, 0.0, 63.0), std::clamp(v.g, 0.0, 63.0), std::clamp(v.b, 0.0, 63.0)}; }

}  // namespace

void paint_gradient(Canvas& c, int y0, Rgb top, int y1, Rgb bottom) {
    for (int y = 0; y < c.height; ++y) {
        // When y1 is not below y0 there is no span to divide by, and the whole canvas takes top.
        // With y0 = 0 and y1 = 200, row 50 gets t = 0.25.
        const double t = y1 > y0 ? std::clamp((y - y0) / double(y1 - y0), 0.0, 1.0) : 0.0;
        const Rgb v = mix(top, bottom, t);
        for (int x = 0; x < c.width; ++x) c.at(x, y) = v;
    }
}

void paint_glow(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d2 = dx * dx + dy * dy;
            // d2 is 1 on the ellipse's edge, where the squared falloff reaches zero with no slope
            // and so leaves no visible rim. Halfway out, d2 = 0.25 gives 0.5625 of the colour.
            if (d2 < 1) c.at(x, y) = c.at(x, y) + colour * ((1 - d2) * (1 - d2));
        }
}

void paint_nebula(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour, double scale, uint32_t seed) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= 1) continue;
            const double n = fractal_noise(x / scale, y / scale, seed, 5);
            // Noise up to 0.42 adds nothing, which leaves gaps in the cloud; the division
            // stretches the rest so that noise 1 gives density 1. Noise 0.71 gives 0.5, and so a
            // factor of 0.55 before the fade to the edge.
            const double density = std::max(0.0, n - 0.42) / 0.58;
            c.at(x, y) = c.at(x, y) + colour * (density * density * 2.2 * (1 - d2) * (1 - d2));
        }
}

// Each star takes x, y, brightness and tint from one sequence in that order, so an added or
// reordered draw changes the later stars of the same seed.
void paint_stars(Canvas& c, int count, Box box, double lo, double hi, uint32_t seed) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const int x = box.x0 + static_cast<int>(s.next() % static_cast<uint32_t>(box.x1 - box.x0 + 1));
        const int y = box.y0 + static_cast<int>(s.next() % static_cast<uint32_t>(box.y1 - box.y0 + 1));
        const double u = s.uniform(0, 1);
        // The cube keeps most stars near lo: u = 0.5 lies an eighth of the way to hi.
        const double bright = lo + (hi - lo) * u * u * u;
        const uint32_t tint = s.next() % 3;
        const Rgb colour = tint == 0 ? Rgb{0.80, 0.88, 1.0} : tint == 1 ? Rgb{1, 1, 1} : Rgb{1.0, 0.92, 0.75};
        add(c, x, y, colour * bright);
        if (u > 0.85) {
            const Rgb halo = colour * (bright * 0.3);
            add(c, x - 1, y, halo), add(c, x + 1, y, halo), add(c, x, y - 1, halo), add(c, x, y + 1, halo);
        }
    }
}

void paint_sparkle(Canvas& c, int x, int y, int rays, double bright) {
    const Rgb white{1, 1, 1};
    add(c, x, y, white * bright);
    for (int k = 1; k <= rays; ++k) {
        // Dividing by rays + 1 leaves some light in a ray's last pixel: three rays' pixels have
        // bases 0.75, 0.5 and 0.25 before the power.
        const double f = bright * std::pow(1.0 - double(k) / (rays + 1), 1.6);
        add(c, x + k, y, white * f), add(c, x - k, y, white * f);
        add(c, x, y + k, white * f), add(c, x, y - k, white * f);
    }
    const Rgb diag = Rgb{0.8, 0.85, 1.0} * (bright * 0.25);
    add(c, x - 1, y - 1, diag), add(c, x + 1, y - 1, diag), add(c, x - 1, y + 1, diag), add(c, x + 1, y + 1, diag);
}

void paint_planet(Canvas& c, double cx, double cy, double r, Rgb dark, Rgb light, double lx, double ly, double banding,
                  uint32_t seed) {
    // The light has a fixed depth of 0.6, whose square is 0.36, so the length is never zero; lx =
    // ly = 0 lights the disc face on.
    const double ln = std::sqrt(lx * lx + ly * ly + 0.36);
    const double Lx = lx / ln, Ly = ly / ln, Lz = 0.6 / ln;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 over one pixel, smoothing the outline: at r = 20, d = 20
            // gives 0.5 and d = 20.5 gives 0.
            const double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            if (cover <= 0) continue;
            const double nx = dx / r, ny = dy / r;
            // The blended edge reaches slightly past the sphere, where the root's argument would
            // be negative without the max.
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            const double diffuse = std::max(0.0, nx * Lx + ny * Ly + nz * Lz);
            // bands follow the latitude, wobbling with the longitude
            const double lat = std::asin(std::clamp(ny, -1.0, 1.0));
            const double lon = std::atan2(nx, nz);
            // At banding 1 latitude is scaled six times as much as longitude, which draws the
            // noise out into bands; a larger banding makes them narrower.
            const double band = fractal_noise(lon * 1.5 + 10, lat * 9.0 * banding, seed, 4);
            const double texture = 0.72 + 0.5 * (band - 0.5);
            const double lit = std::pow(diffuse, 0.85) * texture;
            const Rgb surface = clamp63(mix(dark, light, std::clamp(lit, 0.0, 1.0)));
            c.at(x, y) = mix(c.at(x, y), surface, cover);
        }
}

void paint_atmosphere(Canvas& c, double cx, double cy, double r, double width, Rgb colour, double lx, double ly) {
    // There is no depth part here, unlike in paint_planet, so lx and ly must not both be zero.
    const double ln = std::sqrt(lx * lx + ly * ly);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double off = d - r;
            if (off < -width || off > width) continue;
            const double facing = std::max(0.0, (dx * lx + dy * ly) / (d * ln));
            // At the cut-off distance, width, about 0.057 of the light is left, so the rim ends
            // without a marked step.
            const double fall = std::exp(-std::abs(off) / (width * 0.35));
            c.at(x, y) = c.at(x, y) + colour * (fall * std::pow(facing, 1.5));
        }
}

void paint_calm(Canvas& c, Box box, double max_luma) {
    for (int y = std::max(0, box.y0); y <= std::min(c.height - 1, box.y1); ++y)
        for (int x = std::max(0, box.x0); x <= std::min(c.width - 1, box.x1); ++x) {
            const double l = luma(c.at(x, y));
            // One factor for all three components keeps their proportions: luma 40 under a limit
            // of 20 halves each.
            if (l > max_luma) c.at(x, y) = c.at(x, y) * (max_luma / l);
        }
}

}  // namespace tools
