// The LZW decoder of GIF image data.
#pragma once

#include "loaders/gif_code_reader.h"
#include "loaders/gif_pen.h"

// Minimum code sizes of the GIF standard; others are not decoded.
constexpr int GIF_MIN_CODE_SIZE_LOWEST = 2;
constexpr int GIF_MIN_CODE_SIZE_HIGHEST = 8;

// Decodes one image's codes from the reader, whose bit reader has been
// started, drawing each pixel with the pen, until the end code or the end of
// the file. Reads no further than the code that ends it (and the byte the
// bit reader takes after it). min_code_size is 2 to 8.
void gif_decode_image(GIF_CODE_READER& reader, GIF_PEN& pen, int min_code_size);
