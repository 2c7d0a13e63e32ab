// Turns the game's 8-bit picture into the window's pixels: our own palette
// table (rebuilt when the palette changes) and the scaler, converting only
// the parts of the picture that changed since it last presented, tile by
// tile, so that what reaches the window (and what it costs) follows what
// the game drew, not the size of the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/allegro312.h"
#include "platform/internal/display/fill_scaler.h"
#include "platform/internal/display/picture_layout.h"
#include "platform/internal/display/scaler.h"

// A rectangle of the source picture, in its pixels.
struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The tiles the picture is compared in: 16 source pixels of one row, 20 of
// them to a 320-pixel row. Small enough that a star's move changes a few;
// the merging keeps a whole picture one rectangle and a sprite a few.
constexpr int kTileW = 16;
constexpr int kTileH = 1;

struct Presenter {
    BITMAP* target = nullptr;  // 32-bit, the layout's size
    PictureLayout layout;
    FillTaps taps;  // a filled layout's, made once
    int w = 0;      // the picture's width
    PaletteTable lut{};
    std::vector<uint8_t> shown;  // the source rows as last presented
    bool every_row = true;       // the next present converts every row
    bool whole_window = true;    // ... and sends the black border too
    // What the last present changed: its changed tiles, each tile row's run
    // of them merged, and runs of following tile rows merged again where
    // their bounding box wastes little (the target is whole there too).
    std::vector<PictureRect> changed;
    bool sent_whole = false;  // the last present was due to send the whole target
};

// Rows [top, bottom) of the target that a present changed.
struct RowBand {
    int top = 0, bottom = 0;
    bool empty() const { return top >= bottom; }
};

// The window's pixel for a palette entry: each 6-bit component widened to 8
// bits as the library's 8-bit window did (rules/colour.h), packed as
// makecol32 packs.
uint32_t window_pixel(const RGB& c);

// Lays a w x h picture out on target (cleared to black), with a black
// palette; the first present sends the whole window.
void presenter_start(Presenter& p, BITMAP* target, int w, int h, int scale, bool aspect);
// The same with a layout of its own (a filled one) for a w x h picture.
void presenter_start(Presenter& p, BITMAP* target, int w, int h, const PictureLayout& layout);
// A new palette: the table is rebuilt and every row is due.
void presenter_set_palette(Presenter& p, const RGB* palette);
// Converts the tiles of src (8-bit, the picture's size) that differ from the
// last presented picture, or all of them when due, listing them in
// p.changed; returns the target rows they cover (the whole target the first
// time, its black border included).
RowBand presenter_present(Presenter& p, const BITMAP* src);
// Where a source rectangle lands in the target: x, y, w, h in its pixels.
PictureRect presenter_target_rect(const Presenter& p, PictureRect r);
