// The palette the window shows: set, faded and read back through the
// window's presenter (window.h), never the library's 8-bit emulation.
// The window's palette calls of backend.h (set_palette, the fades,
// backend_shown_palette) are in window_palette.cpp.
#pragma once

#include "platform/allegro312.h"

// The palette last set or faded to (black before any).
const RGB* window_palette();
