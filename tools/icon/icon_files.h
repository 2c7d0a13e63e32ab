// What the icon tool writes: PNG files for the desktop's icon theme and the
// C++ source of the list the game hands the window manager.
#pragma once

#include <string>
#include <vector>

#include "icon/icon_render.h"

namespace tools {

// A non-interlaced 8-bit RGBA PNG. Throws std::runtime_error on failure.
void write_icon_png(const std::string& path, const IconImage& icon);

// The definitions of kWindowIcons and kWindowIconCount (platform/internal/display/window_icon.h)
// for these icons, smallest first.
std::string window_icon_source(std::vector<IconImage> icons);

}  // namespace tools
