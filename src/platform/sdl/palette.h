// The palette the window shows and its fades, at the game's 70 Hz steps
// (palette_fade.h): the backend's set_palette, fade_in and fade_out. The
// library keeps its own copy too (get_palette), which it never draws with.
#pragma once

#include "platform/allegro312.h"

// The palette shown now (black before any was set).
const RGB* window_palette();
