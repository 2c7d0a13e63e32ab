// A 320x200 8-bit picture as a PNG file: palette-indexed, each pixel
// scale x scale, each palette component widened to 8 bits as the window
// shows it (rules/colour.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/allegro312.h"

// The PNG file's bytes; empty when libpng failed.
std::vector<uint8_t> png_picture(const uint8_t* pixels, int w, int h, const RGB* palette,
                                 int scale);
