// What a player who never sees the terminal is told in the window: problems
// with zentrok.cfg (the settings' own messages, naming their lines) and
// saves that failed (the scores, the settings, a replay). Whoever posts one
// also says it on stderr, as before.
//
// Each notice is shown once, over the first seconds of the title menu that
// follows it, and drawn over the presented picture only, never into the
// game's screen bitmap: once it has gone the window shows the menu's own
// picture, and no recorded frame hash or picture fixture ever holds it. The
// options screen shows the last one on its status line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

#include "platform/screen_tag.h"

constexpr int64_t kNoticeShowNs = 6000000000;  // how long a title menu shows them
constexpr int64_t kFlashShowNs = 3000000000;   // how long a flashed notice shows

void notice_post(const std::string& text);
// A notice of what the player just did (a screenshot saved), shown at once
// on whatever screen runs, from now_ns for kFlashShowNs, and not kept: it
// is no problem to be told again. A newer one takes its place.
void notice_flash(const std::string& text, int64_t now_ns);
// Every notice so far, oldest first.
const std::vector<std::string>& notices();
// Forgets every notice (tests).
void notices_clear();

// The notices to draw over the picture now, on screen s at now_ns (any
// clock): those not yet shown, from the moment a title menu is first seen
// with them for kNoticeShowNs. They count as shown when that time is over,
// or when the menu gives way to another screen before it is.
std::vector<std::string> notices_to_show(Screen s, int64_t now_ns);

// A notice as lines no wider than width in the font, broken at spaces, with
// its folders left off the paths (a file's name says enough in a window).
std::vector<std::string> notice_lines(const std::string& text, const FONT* f, int width);

// Draws the notices into the top of a picture: a dark box, each notice in
// notice_lines to the picture's width, the text in the palette's whitest
// entry.
void draw_notices(BITMAP* picture, const std::vector<std::string>& lines, const RGB* palette,
                  const FONT* f);
