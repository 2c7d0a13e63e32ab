// The one palette every image of the game carries: the standard VGA
// start-up palette, with the ranges the game's code never names replaced by
// the art's own ramps (read from assets/palette.txt).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/colour.h"

namespace tools {

// Components in the VGA DAC's 6-bit range, 0 to 63.
struct Rgb6 {
    uint8_t r, g, b;
};
using Palette = std::array<Rgb6, 256>;

// The palette a VGA card sets up for mode 13h: 16 EGA colours, 16 greys,
// the hue cycle over three intensities and three saturations, 8 blacks.
Palette vga_default_palette();

// vga_default_palette() with the ramps of a ramp file laid over it. A ramp
// line reads "ramp FIRST COUNT  r g b, r g b, ..." (two or more stops); the
// COUNT entries from FIRST run linearly through the stops. Throws
// std::runtime_error on a malformed line.
Palette load_game_palette(const std::string& ramp_file);

// 8-bit value of a 6-bit component as the game's window shows it, which a
// reader that divides by 4 (the game's GIF loader) takes back to the 6-bit one.
constexpr uint8_t to8(uint8_t v6) { return static_cast<uint8_t>(widen_6_to_8(v6)); }

}  // namespace tools
