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

// The taps of a filled layout's columns and rows, made once for a layout.
struct FillTaps {
    std::vector<FillTap> cols, rows;
};
FillTaps fill_taps(const PictureLayout& layout, int w, int h);

// The screen pixels, along one axis, that show anything of source pixels
// [s0, s1) when `source` pixels fill `screen`: [first, end).
struct FillSpan {
    int first, end;
};
FillSpan fill_span(int s0, int s1, int source, int screen);

// Converts the screen pixels that show anything of source columns [x0, x1)
// of rows [y0, y1) of `src` (8-bit, `w` x `h`) into the 32-bit `dst` at the
// layout's place (a filled layout), reading the source pixels beside them
// as the blend needs. Each such screen pixel is made anew from the source,
// so converting a rectangle gives what converting the whole picture gives.
void fill_rect(const uint8_t* const* src, int w, int x0, int x1, int y0, int y1,
               const PaletteTable lut, const PictureLayout& layout, const FillTaps& taps,
               uint32_t* const* dst);
