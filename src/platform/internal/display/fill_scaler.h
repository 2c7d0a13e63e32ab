// The picture filled into the window (the scaling setting's fill) with sharp
// pixels: as if each source pixel were first scaled up by whole numbers and
// only the last, fractional step blended. A screen pixel that covers the
// edge between two source pixels takes each in proportion to the part of it
// that it covers; every other screen pixel is one source pixel's colour. So
// no edge is softer than one screen pixel, in either direction.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/internal/display/picture_layout.h"
#include "platform/internal/display/scaler.h"

// A screen pixel's place along one axis: the source pixel it starts in and
// that pixel's share of it, out of kFillWeightOne; the rest is the next one's.
constexpr int kFillWeightOne = 256;
struct FillTap {
    int source;
    int weight;
};
// The taps of each of `screen` pixels over `source` pixels (screen >= source).
std::vector<FillTap> fill_taps(int source, int screen);

// Converts the screen rows that show source rows [y0, y1) of `src` (8-bit,
// `w` pixels a row) into the 32-bit `dst` rows at the layout's place (a
// filled layout), reading the source rows beside them as the blend needs.
void fill_rows(const uint8_t* const* src, int w, int y0, int y1, const PaletteTable lut,
               const PictureLayout& layout, uint32_t* const* dst);
