// zentrok_preview DATA_DIR OUT_DIR: composes the title menu, a game frame,
// the hall of fame and the game-over screen from the built data files, as
// the game places them, and saves them as PNGs (twice the size), together
// with the name entry and a sheet of the alien ship at sixteen angles.
#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "common/glyph_raster.h"
#include "preview/datafile_images.h"
#include "preview/png_writer.h"
#include "preview/screens.h"

namespace {

const char* const kImages[] = {"Base1",   "Rocket1", "Rocket2", "Alien1", "Alien2", "Star1",
                               "Star2",   "Star3",   "Hviezda", "Fire",   "Fakla1", "Fakla2",
                               "Fakla3",  "Lekar",   "Minca",   "Logo",   "Intro",  "Score"};
constexpr int kScale = 2;

void alien_sheet(const std::string& path, const preview::Art& art, const PALETTE pal) {
    BITMAP* sheet = create_bitmap_ex(8, 8 * 70, 2 * 70);
    clear_to_color(sheet, 0);
    for (int i = 0; i < 16; ++i)
        rotate_sprite(sheet, art.img.at("Alien1"), (i % 8) * 70 + 10, (i / 8) * 70 + 17, itofix(i * 16));
    preview::write_png(path, sheet, pal, 3);
    destroy_bitmap(sheet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1], out = argv[2];
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    try {
        preview::Art art;
        PALETTE pal;
        for (const char* name : kImages) art.img[name] = preview::load_gif_object(data, name, pal);
        art.font_small = tools::rasterise_font(data + "/ZENTROK2.DAT", 12);
        art.font_big = tools::rasterise_font(data + "/ZENTROK1.DAT", 25);

        BITMAP* screen_bmp = create_bitmap_ex(8, 320, 200);
        preview::compose_title(screen_bmp, art, 100, 0);
        preview::write_png(out + "/title.png", screen_bmp, pal, kScale);
        preview::compose_title(screen_bmp, art, 8, 1);
        preview::write_png(out + "/title_hall_of_fame.png", screen_bmp, pal, kScale);
        preview::compose_game(screen_bmp, art, false);
        preview::write_png(out + "/game.png", screen_bmp, pal, kScale);
        preview::compose_hall_of_fame(screen_bmp, art);
        preview::write_png(out + "/hall_of_fame.png", screen_bmp, pal, kScale);
        preview::compose_name_entry(screen_bmp, art);
        preview::write_png(out + "/name_entry.png", screen_bmp, pal, kScale);
        preview::compose_game_over(screen_bmp, art);
        preview::write_png(out + "/game_over.png", screen_bmp, pal, kScale);
        alien_sheet(out + "/alien_angles.png", art, pal);
        destroy_bitmap(screen_bmp);
        for (auto& [name, bmp] : art.img) destroy_bitmap(bmp);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
