// The console's text screen: what the console writes lands in its cells as
// text mode keeps them, and is drawn in text mode's layout and colours (for
// the window that shows a failed start-up's log when there is no terminal).
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/console.h"
#include "platform/internal/display/start_help.h"
#include "platform/internal/display/text_screen.h"

namespace {
// Sets up each test with the console captured in a string and its screen blank in grey on black.
// The tests then write with cprintf and compare the cells, so they need no terminal.
struct TextScreen : ::testing::Test {
    std::string out;
    void SetUp() override
    {
        allegro_init();
        console_capture(&out);
        // The colours are set before clrscr because clearing gives the cells the current
        // background; the tests rely on untouched cells being black.
        textcolor(7);
        textbackground(0);
        clrscr();
    }
    // Ends the capture while out still exists, as the string is destroyed with the fixture.
    void TearDown() override { console_capture(nullptr); }
};

// Reads back all 80 cells of a row, so unwritten ones appear as spaces; the trailing space in the
// expected texts shows that nothing follows.
std::string row_text(int row)
{
    std::string s;
    for (int c = 0; c < kTextColumns; ++c) s += char(text_screen_cell(c, row).character);
    return s;
}
}  // namespace

TEST_F(TextScreen, TheConsolesLinesLandInTheirRowsInTheirColours)
{
    // The colours of a failed start-up: white on red, then blinking light red.
    textcolor(15);
    // A background has three bits in the attribute, since bit 7 is the blink: 12 & 7 = 4, stored
    // as 4 << 4.
    textbackground(12);
    cprintf("banner");
    cprintf("\r\n");
    textbackground(0);
    // Adding 128 to a text colour sets the blink bit.
    textcolor(128 + 12);
    cprintf("ZENTROK.DAT not FOUND !\r\n");
    cprintf("!!!!! ERROR !!!! - Press any key to continue !");
    EXPECT_EQ(row_text(0).substr(0, 7), "banner ");
    EXPECT_EQ(text_screen_cell(0, 0).attribute, 15 | 4 << 4) << "12 shows as red, 4";
    EXPECT_EQ(row_text(1).substr(0, 24), "ZENTROK.DAT not FOUND ! ");
    EXPECT_EQ(text_screen_cell(0, 1).attribute, 128 | 12);
    EXPECT_EQ(row_text(2).substr(0, 47), "!!!!! ERROR !!!! - Press any key to continue ! ");
    // The blank rest of a row cleared in red keeps the red background.
    EXPECT_EQ(text_screen_cell(79, 0).attribute >> 4, 0)
        << "cleared while the background was black";
}

TEST_F(TextScreen, ALongLineWrapsAndThe26thRowScrollsTheScreenUp)
{
    cprintf(std::string(85, 'x').c_str());
    EXPECT_EQ(row_text(0), std::string(80, 'x'));
    EXPECT_EQ(row_text(1).substr(0, 6), "xxxxx ");
    for (int i = 0; i < 30; ++i) cprintf(("\r\nline " + std::to_string(i)).c_str());
    EXPECT_EQ(row_text(24).substr(0, 8), "line 29 ");
    EXPECT_EQ(row_text(0).substr(0, 7), "line 5 ");
}

TEST_F(TextScreen, ItIsDrawnInEightBySixteenCellsInTextModesColoursAndBlinks)
{
    textcolor(128 + 12);
    textbackground(1);
    cprintf("!");
    textcolor(14);
    cprintf("W");
    PALETTE pal;
    text_mode_palette(pal);
    EXPECT_EQ(pal[12].r, 63);
    EXPECT_EQ(pal[12].g, 21);
    EXPECT_EQ(pal[6].g, 21) << "brown";
    EXPECT_EQ(pal[7].r, 42);
    BITMAP* b = create_bitmap_ex(8, kTextScreenWidth, kTextScreenHeight);
    // Counts the pixels of one colour within a single cell of the top row.
    auto count = [&](int column, int colour) {
        int n = 0;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x)
                n += b->line[y][x] == colour;
        return n;
    };
    draw_text_screen(b, true);
    EXPECT_GT(count(0, 12), 0) << "the '!' in light red";
    // The two counts fill the whole cell, so no third colour was drawn in it.
    EXPECT_EQ(count(0, 12) + count(0, 1), kCellWidth * kCellHeight) << "on blue";
    EXPECT_EQ(count(0, 12) % 2, 0) << "each row of the font drawn twice";
    draw_text_screen(b, false);
    EXPECT_EQ(count(0, 12), 0) << "blinked off";
    EXPECT_GT(count(1, 14), 0) << "a character that does not blink stays";
    EXPECT_EQ(b->line[kCellHeight][0], 0) << "the next row: cleared black";
    destroy_bitmap(b);
}

TEST_F(TextScreen, AFailedStartUpSaysBelowItsLogWhereTheDataWasLookedForAndWhatToDo)
{
    textcolor(128 + 12);
    cprintf("ZENTROK.DAT not FOUND !\r\n");
    cprintf("!!!!! ERROR !!!! - Press any key to continue !");
    // Copied before the help is written, to prove later that these rows did not change.
    const std::string log[] = {row_text(0), row_text(1)};
    const struct {
        std::string folder, shown;
    } cases[] = {
        {"/usr/share/zentrok", "  /usr/share/zentrok"},
        {"/" + std::string(200, 'd') + "/zentrok", "  ..." + std::string(66, 'd') + "/zentrok"},
    };
    for (const auto& c : cases) {
        const auto lines = start_help_lines(c.folder);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[1], c.shown);
        for (const std::string& l : lines) EXPECT_LE(l.size(), size_t(kTextColumns)) << l;
    }
    write_start_help("/usr/share/zentrok");
    EXPECT_EQ(row_text(0), log[0]) << "the log stays";
    EXPECT_EQ(row_text(1), log[1]);
    EXPECT_EQ(row_text(2), std::string(kTextColumns, ' ')) << "a blank row after it";
    const auto lines = start_help_lines("/usr/share/zentrok");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(row_text(3 + int(i)).substr(0, lines[i].size()), lines[i]);
        // The blinking colour 128 + 12 is still set from the log, so the help must choose its own.
        EXPECT_EQ(text_screen_cell(0, 3 + int(i)).attribute, 7) << "steady, not blinking";
    }
    // Row 6 holds lines[3], as the help starts at row 3; the check for at least four lines covers
    // it.
    EXPECT_NE(row_text(6).find("--data FOLDER"), std::string::npos) << row_text(6);
}
