// Turns the game's 8-bit picture into the window's pixels: our own palette
// table (rebuilt when the palette changes) and the scaler, converting only
// the source rows that changed since the picture last presented, so that the
// window gets one update a picture covering just those rows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/allegro312.h"
#include "platform/internal/display/picture_layout.h"
#include "platform/internal/display/scaler.h"

struct Presenter {
    BITMAP* target = nullptr;  // 32-bit, the window's size
    PictureLayout layout;
    PaletteTable lut{};
    std::vector<uint8_t> shown;  // the source rows as last presented
    bool every_row = true;       // the next present converts every row
    bool whole_window = true;    // ... and sends the black border too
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
// A new palette: the table is rebuilt and every row is due.
void presenter_set_palette(Presenter& p, const RGB* palette);
// Converts the rows of src (8-bit, the picture's size) that differ from the
// last presented picture, or every row when due; returns the target rows to send.
RowBand presenter_present(Presenter& p, const BITMAP* src);
