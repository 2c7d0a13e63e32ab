// GIF images (GIF87a, GIF89a) as bitmaps of the game library.
#pragma once

#include "platform/allegro312.h"

// Reads the GIF at path (a file, or a datafile object "file#object") into a
// bitmap the size of its logical screen, and its colours into pal (when not
// null; the colours then still serve a conversion to another colour depth).
// Every image of the file is drawn into the one bitmap, in file order.
// Returns null when the file cannot be opened, is not a GIF, its logical
// screen has no pixels, or a bitmap cannot be made.
BITMAP* read_gif_bitmap(const char* path, RGB* pal);
