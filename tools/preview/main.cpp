// zentrok_preview DATA_DIR OUT_DIR [SCORE.DAT]: pictures of the game's
// screens, drawn by the game's own code. Start-up's own steps load every
// resource from the data folder; each screen then runs on the test backend
// (no display, no real time), played by a script, and its picture is saved
// as a PNG twice the size: the title menu, a game, the game-over screen, the
// name entry and the hall of fame (of SCORE.DAT when given, else of a table
// of sample games), with a sheet of the alien ship at sixteen angles.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "hiscore/hiscore.h"
#include "platform/allegro312.h"
#include "platform/console.h"
#include "preview/png_writer.h"
#include "preview/screens.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {

constexpr int kScale = 2;

// Sample games, entered as the game enters them, below the table's reset.
void sample_table() {
    struct Game {
        const char* name;
        int32_t score, ratio;
    };
    constexpr Game kGames[] = {{"Katka", 212, 83}, {"Miro", 187, 79}, {"Zuzana", 150, 74}, {"Peter", 121, 70},
                               {"Ondrej", 96, 66}, {"Lucia", 71, 61}, {"Jano", 30, 47},    {"Eva", 12, 38}};
    hiscore_reset(hall_of_fame);
    for (const Game& g : kGames) hiscore_insert(hall_of_fame, g.name, g.score, g.ratio);
}

void alien_sheet(const std::string& path) {
    BITMAP* sheet = create_bitmap_ex(8, 8 * 70, 2 * 70);
    clear_to_color(sheet, 0);
    for (int i = 0; i < 16; ++i) rotate_sprite(sheet, img_alien1, (i % 8) * 70 + 10, (i / 8) * 70 + 17, itofix(i * 16));
    preview::write_png(path, sheet, game_pal, 3);
    destroy_bitmap(sheet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR [SCORE.DAT]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string out = fs::absolute(argv[2]).string();
    const std::string scores = argc == 4 ? fs::absolute(argv[3]).string() : "";
    // The game loads its files by their names in the current folder.
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::string log;
    console_capture(&log);
    install_game_library();
    load_resources();
    console_capture(nullptr);
    if (load_failed) {
        std::fprintf(stderr, "%s\n", log.c_str());
        return 1;
    }
    start_graphics_phase();
    if (scores.empty()) {
        sample_table();
    } else {
        hiscore_reset(hall_of_fame);
        hiscore_load(hall_of_fame, scores.c_str());
    }
    try {
        const preview::Save save = [&](const std::string& name) {
            preview::write_png(out + "/" + name + ".png", screen, game_pal, kScale);
        };
        preview::title_pictures(save);
        preview::hall_of_fame_picture(save);
        preview::game_pictures(save);
        alien_sheet(out + "/alien_angles.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
