// Deterministic noise for the procedural pictures: the same seed gives the
// same picture on every build (no library random generator is involved).
#pragma once

#include <cstdint>

namespace tools {

// A well-mixed 32-bit hash of two lattice coordinates and a seed.
uint32_t hash3(int32_t x, int32_t y, uint32_t seed);

// Smooth value noise in 0..1 at a point of the plane.
double value_noise(double x, double y, uint32_t seed);

// Fractal sum of `octaves` value-noise layers, each twice as fine and half
// as strong as the last; result in 0..1.
double fractal_noise(double x, double y, uint32_t seed, int octaves);

// A small generator for scattering things (stars, sparks): xorshift32.
struct Scatter {
    uint32_t state;
    explicit Scatter(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    double uniform(double lo, double hi);  // [lo, hi)
};

}  // namespace tools
