// The text screen the console writes to, as a PC's text mode keeps it: 80
// columns by 25 rows of a character and its colours, the cursor moving on
// with each character, a line end going to the next row and the screen
// scrolling up past the last. The console feeds it beside the terminal, so
// that the log can also be shown in a window (a start-up that fails with no
// terminal to read it on), in the same layout and colours.
#pragma once

#ifndef ALLEGRO_NO_COMPATIBILITY
#define ALLEGRO_NO_COMPATIBILITY
#endif
#include <allegro.h>

#include <cstdint>

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
// A character cell as the VGA draws it, 8 x 16 pixels: the whole screen is
// 640 x 400.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kTextScreenWidth = kTextColumns * kCellWidth;
constexpr int kTextScreenHeight = kTextRows * kCellHeight;

struct TextCell {
    unsigned char character;
    // The colours as text mode keeps them: foreground in bits 0-3,
    // background in bits 4-6, blinking in bit 7.
    unsigned char attribute;
};

// Every cell blank in the attribute's background, the cursor at the top left.
void text_screen_clear(unsigned char attribute);
// Writes at the cursor: characters in the attribute, '\r' to the row's
// start, '\n' to the next row.
void text_screen_write(const char* text, unsigned char attribute);
const TextCell& text_screen_cell(int column, int row);

// The 16 colours of text mode (the VGA's default for them) as palette
// entries 0-15, in 6-bit components; the rest black.
void text_mode_palette(RGB* palette);
// Draws the screen into an 8-bit bitmap of kTextScreenWidth x
// kTextScreenHeight with the colours of text_mode_palette. Blinking
// characters are drawn only while blink_on.
void draw_text_screen(BITMAP* target, bool blink_on);
// Text mode's blink: on and off for 16 frames each of its 70 Hz.
bool text_blink_on(int64_t now_ns);
