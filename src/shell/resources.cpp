/*
 * Holds the storage for the globals that the rest of the game shares. Pointers start null, so a
 * load that stops halfway leaves the unreached ones null, not undefined.
 */
#include "shell/resources.h"

FONT* font_small = nullptr;
FONT* font_big = nullptr;
PLACED_SPRITE player_base;
PLACED_SPRITE title_logo;
BITMAP* img_rocket1 = nullptr;
BITMAP* img_rocket2 = nullptr;
BITMAP* img_alien1 = nullptr;
BITMAP* img_alien2 = nullptr;
BITMAP* img_star[3] = {};
BITMAP* img_hviezda = nullptr;
BITMAP* img_fire = nullptr;
BITMAP* img_fakla[3] = {};
BITMAP* img_lekar = nullptr;
BITMAP* img_minca = nullptr;
BITMAP* img_intro = nullptr;
BITMAP* img_score = nullptr;
SAMPLE* snd_rocket = nullptr;
SAMPLE* snd_hitbase = nullptr;
SAMPLE* snd_send = nullptr;
SAMPLE* snd_hit = nullptr;
SAMPLE* snd_theend = nullptr;
SAMPLE* snd_army = nullptr;
SAMPLE* snd_heal = nullptr;
SAMPLE* snd_coin = nullptr;
SAMPLE* snd_posuv = nullptr;
SAMPLE* snd_vyber = nullptr;
SAMPLE* snd_hiscore = nullptr;
MIDI* songs[5] = {};
PALLETE game_pal;
// A const object is local to its file by default; the extern declaration in the included header
// gives this one external linkage.
const char* const score_file_name = "SCORE.DAT";

// Placeholder until the catalogue is built: loads nothing.
void load_resources() {}
void unload_resources() {}
