// The font the platform layer writes with over the game's picture (the
// pause's word, the notices): the game's small font, which start-up hands
// over, since the platform layer knows no game resources.
#pragma once

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

void set_overlay_font(const FONT* (*font)());
// The font handed over; until then, or when it gives null, the library's own.
const FONT* overlay_font();
