/*
 * Holds one grid of cells and a cursor, and renders the grid into an 8-bit bitmap. Writing stores
 * cells and moves the cursor, scrolling when a row past the last is needed; drawing only reads the
 * cells, so it can be repeated for either blink phase. Grid and cursor are shared without a lock,
 * so calls that write must not overlap with others.
 */
#include "platform/internal/display/text_screen.h"

#include <array>
#include <cstdint>

namespace {
std::array<TextCell, kTextColumns * kTextRows> cells{};
int cursor_column = 0, cursor_row = 0;

// 1000000000 / 70 is 14285714 ns a frame, so 16 frames last 228571424 ns, about 0.23 s.
constexpr int64_t kBlinkHalfNs = 16 * (1000000000LL / 70);

// The code page 437 shades and the full block, which the library's font
// lacks: the share of each cell's pixels that is set, in a fixed pattern.
bool shade_pixel(unsigned char c, int x, int y)
{
    switch (c) {
    // Every fourth pixel of a row, shifted by two on odd rows: a quarter of the cell. 178 is its
    // exact complement, three quarters.
    case 176: return (x % 4 == 0 && y % 2 == 0) || (x % 4 == 2 && y % 2 == 1);  // light
    case 177: return (x + y) % 2 == 0;                                          // medium
    case 178: return !((x % 4 == 0 && y % 2 == 0) || (x % 4 == 2 && y % 2 == 1));
    case 219: return true;
    default: return false;
    }
}

void scroll_up()
{
    // Goes from the top down, so that each row is read before it is overwritten.
    for (int r = 1; r < kTextRows; ++r)
        for (int c = 0; c < kTextColumns; ++c)
            cells[size_t((r - 1) * kTextColumns + c)] = cells[size_t(r * kTextColumns + c)];
    // The last row still has its old cells here; the new blank row takes the colours of its first
    // one.
    const unsigned char bottom = cells[size_t((kTextRows - 1) * kTextColumns)].attribute;
    for (int c = 0; c < kTextColumns; ++c)
        cells[size_t((kTextRows - 1) * kTextColumns + c)] = {' ', bottom};
}

void next_row()
{
    // Keeps cursor_row within the grid: from 24 it would become 25, so it is put back and the
    // cells move instead.
    if (++cursor_row < kTextRows) return;
    cursor_row = kTextRows - 1;
    scroll_up();
}
}  // namespace

void text_screen_clear(unsigned char attribute)
{
    cells.fill({' ', attribute});
    cursor_column = cursor_row = 0;
}

void text_screen_write(const char* text, unsigned char attribute)
{
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') {
            cursor_column = 0;
        } else if (c == '\n') {
            // The column stays as it is: "a\nb" puts b in column 1 of the next row, and a line
            // start needs '\r' too.
            next_row();
        } else {
            // The wrap waits for the next character. After 80 characters the column rests at 80,
            // so a full row followed by "\r\n" moves down one row, not two.
            if (cursor_column == kTextColumns) {
                cursor_column = 0;
                next_row();
            }
            cells[size_t(cursor_row * kTextColumns + cursor_column)] = {c, attribute};
            ++cursor_column;
        }
    }
}

const TextCell& text_screen_cell(int column, int row)
{
    return cells[size_t(row * kTextColumns + column)];
}

void text_mode_palette(RGB* palette)
{
    // IRGB with blue in bit 0; brown is the one dark colour with less green.
    for (int i = 0; i < 256; ++i) palette[i] = RGB{0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        // Bit 3 brightens all three components: colour 4 is 42, 0, 0 and colour 12 is 63, 21, 21.
        const unsigned char on = (i & 8) ? 63 : 42, low = (i & 8) ? 21 : 0;
        palette[i].r = (i & 4) ? on : low;
        palette[i].g = (i & 2) ? on : low;
        palette[i].b = (i & 1) ? on : low;
    }
    palette[6].g = 21;
}

void draw_text_screen(BITMAP* target, bool blink_on)
{
    // The library's 8 x 8 font, each of its rows drawn twice: a 8 x 16 cell.
    BITMAP* glyph = create_bitmap_ex(8, kCellWidth, 8);
    for (int row = 0; row < kTextRows; ++row)
        for (int column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = text_screen_cell(column, row);
            // Attribute 0x9E, for example, is foreground 14 on background 1, blinking.
            const int fg = cell.attribute & 15, bg = (cell.attribute >> 4) & 7;
            const bool shown = blink_on || !(cell.attribute & 128);
            clear_to_color(glyph, bg);
            // From 128 up only the four codes shade_pixel knows leave a mark; the others show as
            // plain background.
            if (shown && cell.character >= 128) {
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < kCellWidth; ++x)
                        if (shade_pixel(cell.character, x, y)) glyph->line[y][x] = uint8_t(fg);
            } else if (shown) {
                const char text[2] = {char(cell.character), 0};
                // Background -1 makes the text transparent, keeping the colour the glyph was
                // cleared to.
                textout_ex(glyph, font, text, 0, 0, fg, -1);
            }
            stretch_blit(glyph, target, 0, 0, kCellWidth, 8, column * kCellWidth, row * kCellHeight,
                         kCellWidth, kCellHeight);
        }
    destroy_bitmap(glyph);
}

// The phase comes from the clock alone: 0 ns is on, 300 ms falls in the second half and is off.
bool text_blink_on(int64_t now_ns) { return (now_ns / kBlinkHalfNs) % 2 == 0; }
