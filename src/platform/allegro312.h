// The game library as the game code knows it: the 3.12 interface, served by
// Allegro 4.4. Game code includes this header and never <allegro.h> itself.
//
// Most 3.12 names still exist in 4.4. The rest are given here:
//  - the names 4.4 renamed or deprecated (the *pallete spellings, clear,
//    text_mode and the state-based textout calls);
//  - the calls whose 4.4 behaviour differs from 3.12 in a way the game relies
//    on (clear_keybuf also releases key[]; data file names match without
//    regard to case), or that the player's settings adjust (the volumes);
//  - the calls that reach the machine (system, timer, keyboard, display,
//    sound). They go to a backend: the real one in sdl/, or the
//    test harness, which replays screens without a display or real time.
#pragma once

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include <cstdint>
#include <cstdlib>  // before the names of random() and srandom() are taken over

// ---- names that 4.4 renamed --------------------------------------------------
typedef PALETTE PALLETE;
#define black_pallete black_palette
#define get_pallete get_palette
#define select_pallete select_palette
#define unselect_pallete unselect_palette

inline void clear(BITMAP* bmp) { clear_bitmap(bmp); }

// ---- fixed point ------------------------------------------------------------
// The library's itofix shifts the int left, which is undefined for the
// negative coordinates the game hands it (a star at y -30, the alien at
// x -50). The same bits, by shifting the unsigned pattern: x * 65536 modulo
// 2^32, as two's complement.
inline fixed z312_itofix(int x) { return fixed(uint32_t(x) << 16); }
#define itofix z312_itofix

// The library's inline rotate_sprite converts the corner the same undefined
// way; this is that inline with the conversion above, the same call to the
// bitmap's driver with the same values.
inline void z312_rotate_sprite(BITMAP* bmp, BITMAP* sprite, int x, int y, fixed angle)
{
    bmp->vtable->pivot_scaled_sprite_flip(bmp, sprite, z312_itofix(x) + (sprite->w * 0x10000) / 2,
                                          z312_itofix(y) + (sprite->h * 0x10000) / 2,
                                          sprite->w << 15, sprite->h << 15, angle, 0x10000, FALSE);
}
#define rotate_sprite z312_rotate_sprite

// ---- state-based text output ------------------------------------------------
// text_mode sets the background of every later text call: -1 leaves the
// pixels behind the glyphs untouched, any other value fills them.
int text_mode(int mode);
void textout(BITMAP* bmp, const FONT* f, const char* str, int x, int y, int color);
void textout_centre(BITMAP* bmp, const FONT* f, const char* str, int x, int y, int color);
void textprintf(BITMAP* bmp, const FONT* f, int x, int y, int color, const char* format, ...)
    __attribute__((format(printf, 6, 7)));

// ---- the 3.12 behaviour over 4.4 ----------------------------------------------
// Empties the key buffer and marks every key of key[] released.
void z312_clear_keybuf();
// Waits for a key and returns scancode << 8 | character. Before a window
// exists the key comes from the terminal (and returns at once when standard
// input is not one); with no terminal to read the console on, from a window
// that shows the console's screen.
int z312_readkey();
// play_sample, but for the click of a key the name entry reads that only
// takes back the pad's character: the pad's next character comes with it,
// and a replaced character clicks once, as a typed one does.
int z312_game_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop);
// pack_fopen, load_wav and load_midi with the file part of the name (the part
// before any '#') matched against the folder without regard to case.
PACKFILE* z312_pack_fopen(const char* name, const char* mode);
SAMPLE* z312_load_wav(const char* name);
MIDI* z312_load_midi(const char* name);
// set_volume with the player's volumes from the settings (volume_settings.h).
void z312_set_volume(int digi, int midi);

// The game's two reads of the machine that a replay records and plays back
// (replay_session.cpp): keypressed() and the song position midi_pos.
int z312_keypressed();
volatile long& z312_midi_pos();

// ---- calls that reach the machine, served by the backend -----------------------
#include "platform/machine.h"

// The game's random() and srandom() draw from a state no other library
// can touch (game_random.h).
#include "platform/random/game_random.h"

// The platform layer itself calls the library's own functions of these
// names; its files define ALLEGRO312_KEEP_41_NAMES before including this
// header to keep the 4.4 names unmapped.
#ifndef ALLEGRO312_KEEP_41_NAMES
#undef allegro_init
#define allegro_init z312_allegro_init
#define allegro_exit z312_allegro_exit
#define install_timer z312_install_timer
#define install_keyboard z312_install_keyboard
#define install_mouse z312_install_mouse
#define install_int_ex z312_install_int_ex
#define set_gfx_mode z312_set_gfx_mode
#define install_sound z312_install_sound
#define load_midi_patches z312_load_midi_patches
#define fade_in z312_fade_in
#define fade_out z312_fade_out
#define set_pallete z312_set_palette
#define play_sample z312_game_play_sample
#define play_midi z312_play_midi
#define stop_midi z312_stop_midi
#define clear_keybuf z312_clear_keybuf
#define readkey z312_readkey
#define pack_fopen z312_pack_fopen
#define load_wav z312_load_wav
#define load_midi z312_load_midi
#define set_volume z312_set_volume
#define keypressed z312_keypressed
#define midi_pos (z312_midi_pos())
#define random() game_random()
#define srandom(seed) game_srandom(seed)
#endif
