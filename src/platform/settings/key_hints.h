// The line of keys the platform layer writes over the bottom of a screen's
// picture, as a notice is written over its top (drawn on a copy of the
// picture, never into the game's screen): on the title menu of a player's
// first starts the options, full screen and pause keys; in the name entry
// how to finish and how to give up; on the game-over screen that a key goes
// on. Each names the keys as the device in use calls them (a pad's pause
// and back buttons as bound).
//
// The title menu's hint shows on the first kTitleHintStarts starts that
// reach it, and not once the options screen has been opened: a file beside
// zentrok.cfg counts them. A run with notices shows those instead (the menu
// writes a failed replay's at its foot, where the hint goes).
#pragma once

#include <string>

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

#include "platform/internal/input/input_device.h"
#include "platform/screen_tag.h"

constexpr int kTitleHintStarts = 3;
constexpr const char* kTitleHintFile = "first_starts";

// The line for screen s with the device d, or "" for none. The title menu's
// only while title_hint_on().
std::string key_hint(Screen s, InputDevice d);
// The pause's line, under its word: the keys that go on and open the options.
std::string pause_hint(InputDevice d);

// Whether this run shows the title menu's hint: decided on the first call,
// from the count in the file (the folder of zentrok.cfg, or the one given
// to title_hint_reset), which a run that shows it then counts.
bool title_hint_on();
// The options screen opened: the hint goes, in this run and the next.
void title_hint_options_opened();
// Forgets what was decided and counts in the file at path from now on
// (tests; "" for the folder of zentrok.cfg).
void title_hint_reset(const std::string& path);

// The parts of a line, apart by kHintGap, that fit in width from the first:
// a part that does not fit is left off with those after it (the last parts
// are the least needed).
constexpr const char* kHintGap = "  ";
std::string fitted_hint(const std::string& line, const FONT* f, int width);

// Draws the line, fitted to the picture, centred in a dark box over the
// bottom of the picture, in the palette's lightest grey.
void draw_key_hint(BITMAP* picture, const std::string& line, const RGB* palette, const FONT* f);
