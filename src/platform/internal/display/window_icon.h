// The game's icon for the window manager (_NET_WM_ICON), in the sizes the
// data tools render from the game's art. Pixels are 0xAARRGGBB, row by row.
#pragma once

#include <cstdint>

struct WindowIcon {
    int size;              // width and height in pixels
    const uint32_t* argb;  // size * size pixels
};

// Smallest first. The build links the rendered set; until the tools render
// one, the list is empty and the window keeps the desktop's default icon.
extern const WindowIcon kWindowIcons[];
extern const int kWindowIconCount;
