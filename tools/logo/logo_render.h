// Draws the logo: smoothed letter shapes with a chrome face (a bright sky
// fading to blue above a dark horizon line, orange to gold below it), a
// bevel lit from the top left, a two-pixel dark outline and a drop shadow.
#pragma once

#include "common/canvas.h"
#include "logo/logo_file.h"

namespace tools {

Canvas render_logo(const LogoSource& logo);

}  // namespace tools
