// What a player who never sees the terminal is told in the window: problems
// with zentrok.cfg (the settings' own messages, naming their lines) and
// saves that failed (the scores, the settings, a replay). Whoever posts one
// also says it on stderr, as before.
//
// Each notice is shown once, whole, over the first seconds of the title menu
// that follows it: several in turn, each saying which of how many it is. It
// is drawn over the presented picture only, never into the game's screen
// bitmap: once it has gone the window shows the menu's own picture, and no
// recorded frame hash or picture fixture ever holds it. The options screen
// lists them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
// The flashed notice while its time lasts.
std::optional<std::string> flash_to_show(int64_t now_ns);
// Every notice so far, oldest first.
const std::vector<std::string>& notices();
// Forgets every notice (tests).
void notices_clear();

// The notice to draw over the picture now, on screen s at now_ns (any
// clock): of those not yet shown, each in turn for kNoticeShowNs from the
// moment a title menu is first seen with them. They count as shown when the
// last one's time is over, or when the menu gives way to another screen
// before it is.
struct NoticeTurn {
    size_t index;   // in notices()
    size_t number;  // from 1, of count shown in turn
    size_t count;
    bool operator==(const NoticeTurn& o) const
    {
        return index == o.index && number == o.number && count == o.count;
    }
};
std::optional<NoticeTurn> notice_to_show(Screen s, int64_t now_ns);

// A notice as lines no wider than width in the font, broken at spaces, with
// its folders left off the paths (a file's name says enough in a window);
// no more than max_lines, the last then ending in "...". In time linear in
// the part of the text the lines hold.
std::vector<std::string> notice_lines(const std::string& text, const FONT* f, int width,
                                      size_t max_lines = SIZE_MAX);

// Draws a notice into the top of a picture: a dark box, the notice in
// notice_lines to the picture's width (after "(2 of 3)" when one of
// several), the text in the palette's whitest entry. Its lines are made
// once, when it is first drawn.
void draw_notice(BITMAP* picture, const NoticeTurn& turn, const RGB* palette, const FONT* f);
// Draws a flashed notice in the same box, in place of the one in turn while
// it shows.
void draw_flash(BITMAP* picture, const std::string& text, const RGB* palette, const FONT* f);
