// zentrok_icon PALETTE SPRITE PNG_DIR WINDOW_SIZES SOURCE.cpp SIZE...:
// renders the game's icon from a sprite of its art. Writes PNG_DIR/N.png for
// each SIZE (the icon theme's sizes) and SOURCE.cpp, the game's window icon
// list, with the sizes of WINDOW_SIZES (comma-separated, each also a SIZE).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/palette.h"
#include "icon/icon_files.h"
#include "icon/icon_render.h"
#include "sprite/sprite_file.h"

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s PALETTE SPRITE PNG_DIR WINDOW_SIZES SOURCE.cpp SIZE...\n", argv[0]);
        return 2;
    }
    try {
        const auto palette = tools::load_game_palette(argv[1]);
        const auto sprite = tools::read_sprite_file(argv[2]);
        std::set<int> window_sizes;
        std::stringstream list(argv[4]);
        for (std::string item; std::getline(list, item, ',');) window_sizes.insert(std::atoi(item.c_str()));
        std::vector<tools::IconImage> window_icons;
        for (int i = 6; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            if (size < 1 || size > 1024) throw std::runtime_error(std::string(argv[i]) + ": not an icon size");
            const auto icon = tools::render_icon(sprite, palette, size);
            tools::write_icon_png(std::string(argv[3]) + "/" + std::to_string(size) + ".png", icon);
            if (window_sizes.erase(size)) window_icons.push_back(icon);
        }
        if (!window_sizes.empty()) throw std::runtime_error("a window icon size is not among the sizes");
        std::ofstream source(argv[5]);
        source << tools::window_icon_source(window_icons);
        if (!source.flush()) throw std::runtime_error(std::string(argv[5]) + ": cannot write");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
