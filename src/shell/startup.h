// Entry, start-up and shutdown: the text phase around the graphics phase.
#pragma once

#include "platform/allegro312.h"

// 1 once a data file could not be opened at start-up; never reset.
extern int load_failed;
// Set together at start-up, cleared together when there is no sound card.
extern unsigned char music_enabled;
extern unsigned char sound_enabled;
// The 320x200 back buffer, and the bitmap every screen draws into (= buffer).
extern BITMAP* buffer;
extern BITMAP* draw_target;

// The data files, in the order start-up tests them.
extern const char* const kDataFiles[3];
extern const char* const kProgramText;  // "Zentrok v.: 1.5"

void init_game();
// The first step of start-up: the game library with its timer, keyboard and
// mouse modules, sound and music on until loading finds no sound card.
void install_game_library();
// The end of start-up, once everything is loaded: the tick timer, the
// 320x200 mode with a black palette, the cleared back buffer as draw_target,
// transparent text.
void start_graphics_phase();
void check_data_file(const char* name);
// A start-up that cannot go on: sets load_failed, shows the message in
// blinking red with the request for a key, and waits for the key.
void report_start_failure(const char* message);
void shutdown_game();
void print_exit_screen(const char* program_text);
// Writes the text, then a carriage return and a line feed.
void console_line(const char* text);
