// zentrok_scene PALETTE SCENE OUT.gif: draws a procedural picture as a GIF.
#include <cstdio>
#include <exception>

#include "common/gif_writer.h"
#include "common/palette.h"
#include "scene/scene_file.h"

// Returns 2 for a wrong argument count, 1 when an exception was reported and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PALETTE SCENE OUT.gif\n", argv[0]);
        return 2;
    }
    try {
        const auto palette = tools::load_game_palette(argv[1]);
        // The scene is rendered before write_gif is entered, so a bad scene line throws ahead of
        // that call.
        tools::write_gif(argv[3], tools::render_scene_file(argv[2], palette), palette);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
