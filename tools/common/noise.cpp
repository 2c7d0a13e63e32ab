/*
 * Builds noise by hashing whole-number grid points and blending between them, then summing finer
 * layers of the result. Nothing is stored between calls except the state of a Scatter, whose
 * sequence depends on the number of draws made.
 */
#include "common/noise.h"

#include <cmath>

namespace tools {

uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9e3779b9u;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

namespace {

double lattice(int32_t x, int32_t y, uint32_t seed) { return hash3(x, y, seed) / 4294967295.0; }
// The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
double smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

double value_noise(double x, double y, uint32_t seed) {
    // Floor, not truncation: -0.25 lies in cell -1 at fraction 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Needs at least one octave, since the sum is divided by the total weight.
double fractal_noise(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value_noise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        weight *= 0.5;
        // Slightly off 2, so that the grids of the layers do not line up.
        x *= 2.03;
        y *= 2.03;
    }
    return sum / total;
}

uint32_t Scatter::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Scatter::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

}  // namespace tools
