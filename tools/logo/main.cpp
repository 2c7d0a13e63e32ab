// zentrok_logo PALETTE LOGO OUT.gif: draws the title logo as a GIF sprite.
#include <cstdio>
#include <exception>

#include "common/gif_writer.h"
#include "common/palette.h"
#include "common/quantize.h"
#include "logo/logo_file.h"
#include "logo/logo_render.h"

namespace {

// The logo's colours: the art's ramps and the black at 248. Index 0 is the
// sprite's transparent colour, so it is never used for ink.
const std::vector<std::string> kLogoColours = {"104-199", "224-247", "248"};
constexpr double kDither = 1.0;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PALETTE LOGO OUT.gif\n", argv[0]);
        return 2;
    }
    try {
        const auto palette = tools::load_game_palette(argv[1]);
        const auto canvas = tools::render_logo(tools::read_logo_file(argv[2]));
        tools::write_gif(argv[3], tools::quantize(canvas, palette, tools::parse_index_list(kLogoColours), kDither),
                         palette);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
