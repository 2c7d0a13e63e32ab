// The drawing operations of a scene file. Each paints onto the whole canvas
// in place; positions are in pixels, colours in the 6-bit scale.
#pragma once

#include <cstdint>

#include "common/canvas.h"

namespace tools {

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

// Rows above y0 take top, rows below y1 take bottom, rows between blend.
void paint_gradient(Canvas& c, int y0, Rgb top, int y1, Rgb bottom);

// Adds a soft elliptical light that fades out towards the ellipse's edge.
void paint_glow(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour);

// Adds a cloud of fractal noise inside a soft ellipse; scale is the size in
// pixels of the cloud's largest features.
void paint_nebula(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour, double scale, uint32_t seed);

// Adds count single-pixel stars scattered over the box, their brightness
// between lo and hi (most of them dim), each tinted a little blue, white or
// warm; the brightest get a faint cross of neighbours.
void paint_stars(Canvas& c, int count, Box box, double lo, double hi, uint32_t seed);

// A bright star with four rays of the given length.
void paint_sparkle(Canvas& c, int x, int y, int rays, double bright);

// A lit sphere over the background: night side `dark`, day side `light`,
// the light coming from (lx, ly) in screen directions and a little from the
// viewer, with bands of noise along the latitudes.
void paint_planet(Canvas& c, double cx, double cy, double r, Rgb dark, Rgb light, double lx, double ly, double banding,
                  uint32_t seed);

// Adds a thin glowing rim of atmosphere round a planet, strongest where the
// light falls.
void paint_atmosphere(Canvas& c, double cx, double cy, double r, double width, Rgb colour, double lx, double ly);

// Keeps the box calm for text: any pixel brighter than max_luma is dimmed
// to it, keeping its hue.
void paint_calm(Canvas& c, Box box, double max_luma);

}  // namespace tools
