// A scene source: a list of drawing commands, one a line, run in order on a
// true-colour canvas that is then mapped onto the game's palette.
//
//   size 320 200                 canvas size (first line)
//   allow 0 104-151 240-247      palette entries the picture may use
//   dither 1.5                   ordered dither spread (6-bit units)
//   gradient Y0 r g b  Y1 r g b
//   glow CX CY RX RY  r g b
//   nebula CX CY RX RY  r g b  SCALE SEED
//   stars COUNT  X0 Y0 X1 Y1  LO HI  SEED
//   sparkle X Y RAYS BRIGHT
//   planet CX CY R  r g b  r g b  LX LY BANDING SEED
//   atmosphere CX CY R WIDTH  r g b  LX LY
//   calm X0 Y0 X1 Y1 MAXLUMA
#pragma once

#include <string>

#include "common/indexed_image.h"
#include "common/palette.h"

namespace tools {

// Throws std::runtime_error, naming the line, on an unknown command or a
// wrong number of arguments.
IndexedImage render_scene_file(const std::string& path, const Palette& palette);

}  // namespace tools
