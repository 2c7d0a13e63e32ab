// The four screens the previews show, composed from the game's own images
// and fonts at the places and in the colours the game draws them.
#pragma once

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include <map>
#include <string>

#include "common/glyph_raster.h"

namespace preview {

struct Art {
    std::map<std::string, BITMAP*> img;  // by object name
    tools::RasterFont font_small, font_big;
};

// The title menu at frame count c with the given item selected.
void compose_title(BITMAP* out, const Art& art, int c, int selected);
// A game in full swing: stars, a heal and a coin falling, bombs, the
// spinning alien, a rocket in flight, the base and the status line. The
// last frame of a game has instead the ready rocket on the base and the
// explosion of the bomb that took the last life.
void compose_game(BITMAP* out, const Art& art, bool last_frame);
// The hall of fame over its background, with a table of sample games.
void compose_hall_of_fame(BITMAP* out, const Art& art);
// The name entry after a good game, over the hall of fame's background.
void compose_name_entry(BITMAP* out, const Art& art);
// The game-over texts over the last game frame, then the torches after
// their first three frames (each drawn over the last).
void compose_game_over(BITMAP* out, const Art& art);

}  // namespace preview
