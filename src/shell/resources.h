// The resource catalogue: every font, image, sample and song of the game,
// loaded once at start-up and freed once at shutdown.
#pragma once

#include "platform/allegro312.h"
#include "shell/placed_sprite.h"

extern FONT* font_small;
extern FONT* font_big;

// Their bitmaps are the Base1 and Logo images; their positions belong to the
// game and the title menu.
extern PLACED_SPRITE player_base;
extern PLACED_SPRITE title_logo;

extern BITMAP* img_rocket1;
extern BITMAP* img_rocket2;
extern BITMAP* img_alien1;
extern BITMAP* img_alien2;
extern BITMAP* img_star[3];
extern BITMAP* img_hviezda;
extern BITMAP* img_fire;
extern BITMAP* img_fakla[3];
extern BITMAP* img_lekar;
extern BITMAP* img_minca;
extern BITMAP* img_intro;
extern BITMAP* img_score;

// Null when there is no sound card.
extern SAMPLE* snd_rocket;
extern SAMPLE* snd_hitbase;
extern SAMPLE* snd_send;
extern SAMPLE* snd_hit;
extern SAMPLE* snd_theend;
extern SAMPLE* snd_army;
extern SAMPLE* snd_heal;
extern SAMPLE* snd_coin;
extern SAMPLE* snd_posuv;
extern SAMPLE* snd_vyber;
extern SAMPLE* snd_hiscore;
extern MIDI* songs[5];

// Filled by every image load; the screens fade in to it.
extern PALLETE game_pal;

// "SCORE.DAT", read at start-up and written at shutdown, in the player's
// own data folder (platform/files/user_files.h).
extern const char* const score_file_name;

void load_resources();
void unload_resources();
