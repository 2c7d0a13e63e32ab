// A true-colour drawing surface for the procedural pictures, in the VGA's
// 6-bit component scale (0-63) so that colours read the same as in the
// palette file. Alpha is coverage: below one half the pixel stays
// transparent (index 0) when the canvas is turned into palette indexes.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tools {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }
inline double luma(Rgb c) { return 0.30 * c.r + 0.59 * c.g + 0.11 * c.b; }

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> rgb;
    std::vector<double> alpha;

    Canvas(int w, int h, double a = 1.0)
        : width(w), height(h), rgb(static_cast<size_t>(w) * h), alpha(static_cast<size_t>(w) * h, a) {}
    Rgb& at(int x, int y) { return rgb[static_cast<size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    double& cover(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }
    double cover(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

}  // namespace tools
