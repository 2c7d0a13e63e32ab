// The bitmap fonts made from TrueType files, looked at the way the game
// uses them: through the library's text functions.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "loaders/truetype_font.h"
#include "loaders_test_support.h"

#include <allegro/internal/aintern.h>

namespace {
constexpr int ink = 254;

struct FONT_DONE {
    void operator()(FONT* f) const { destroy_font(f); }
};
using OWNED_FONT = std::unique_ptr<FONT, FONT_DONE>;

OWNED_FONT load(const std::string& file, int points)
{
    return OWNED_FONT(load_truetype_font(file.c_str(), points, points, 0));
}

std::string test_font(const char* name) { return std::string(ZENTROK_TEST_FONTS) + "/" + name; }

// The text drawn at (0, 0) onto a cleared bitmap as wide as the text's
// length (at least 1) and as high as the font, background left alone.
PIXELS draw(const FONT* f, const char* text, int colour = -1, int background = -1)
{
    BITMAP* bmp = create_bitmap_ex(8, std::max(text_length(f, text), 1), text_height(f));
    clear(bmp);
    int old = text_mode(background);
    textout(bmp, f, text, 0, 0, colour);
    text_mode(old);
    PIXELS p = pixels_of(bmp);
    destroy_bitmap(bmp);
    return p;
}

bool has_ink(const PIXELS& p, int row_from = 0, int row_to = -1)
{
    if (row_to < 0) row_to = p.h - 1;
    for (int y = row_from; y <= row_to; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p(x, y) != 0) return true;
    return false;
}

int lowest_ink_row(const PIXELS& p)
{
    for (int y = p.h - 1; y >= 0; --y)
        if (has_ink(p, y, y)) return y;
    return -1;
}

std::string one(int code) { return std::string(1, char(code)); }

// code -> rows of '#' and '.', written at build time from the font's own
// outlines.
std::map<int, std::vector<std::string>> expected_vga8_glyphs()
{
    std::map<int, std::vector<std::string>> glyphs;
    std::ifstream in(std::string(ZENTROK_TEST_FONTS) + "/vga8_16ppem.txt");
    int code, width;
    while (in >> code >> width) {
        std::vector<std::string>& rows = glyphs[code];
        for (int y = 0; y < 18; ++y) {
            std::string r;
            in >> r;
            rows.push_back(r);
        }
    }
    return glyphs;
}

struct TrueTypeFont : ::testing::Test {
    static void SetUpTestSuite() { start_library(); }
};
}  // namespace

TEST_F(TrueTypeFont, ProgramFontsHaveTheirSizes)
{
    struct Case {
        const char* file;
        int points;
        int height;        // R = 7 * y_ppem / 6 for y_ppem 16 and 33
        int blank_width;   // x_ppem / 2
        int baseline_row;  // lowest ink row of "H": the baseline 4 and 8 21/64 pixels up
    };
    const Case cases[] = {
        {ZENTROK_FONT_SMALL, 12, 18, 8, 13},
        {ZENTROK_FONT_BIG, 25, 38, 16, 29},
    };
    for (const Case& c : cases) {
        OWNED_FONT f = load(c.file, c.points);
        ASSERT_NE(f, nullptr) << c.file;
        EXPECT_EQ(text_height(f.get()), c.height) << c.file;
        EXPECT_EQ(text_length(f.get(), " "), c.blank_width) << c.file;
        const PIXELS space = draw(f.get(), " ", -1, -1);
        EXPECT_EQ(space.w, c.blank_width);
        EXPECT_FALSE(has_ink(space)) << c.file;
        EXPECT_EQ(lowest_ink_row(draw(f.get(), "H")), c.baseline_row) << c.file;

        // Every glyph is a bitmap of the font's height, its last column blank.
        ASSERT_TRUE(is_color_font(f.get()));
        for (int code = 32; code < 128; ++code) {
            const BITMAP* g = _color_find_glyph(f.get(), code);
            ASSERT_NE(g, nullptr) << c.file << ", code " << code;
            EXPECT_EQ(g->h, c.height) << c.file << ", code " << code;
            EXPECT_EQ(bitmap_color_depth(const_cast<BITMAP*>(g)), 8);
            const PIXELS p = draw(f.get(), one(code).c_str());
            for (int y = 0; y < p.h; ++y)
                EXPECT_EQ(p(p.w - 1, y), 0) << c.file << ", code " << code << ", row " << y;
        }
    }
}

TEST_F(TrueTypeFont, SmallFontGlyphsMatchTheFontsOutlines)
{
    // At 16 pixels per em each pixel of the font's design is one pixel, so
    // its outlines give every glyph exactly: ink + 1 wide, the ink 254, the
    // baseline 4 rows above the bottom, rows upright.
    OWNED_FONT f = load(ZENTROK_FONT_SMALL, 12);
    ASSERT_NE(f, nullptr);
    const auto expected = expected_vga8_glyphs();
    ASSERT_EQ(expected.size(), 96u);
    for (const auto& [code, rows] : expected) {
        const PIXELS p = draw(f.get(), one(code).c_str());
        ASSERT_EQ(p.w, int(rows[0].size())) << "code " << code;
        for (int y = 0; y < 18; ++y) {
            std::string got;
            for (int x = 0; x < p.w; ++x) got += p(x, y) == ink ? '#' : p(x, y) == 0 ? '.' : '?';
            EXPECT_EQ(got, rows[size_t(y)]) << "code " << code << ", row " << y;
        }
    }
    // "g" reaches below the baseline into rows 14-17; "H" does not.
    EXPECT_TRUE(has_ink(draw(f.get(), "g"), 14, 17));
    EXPECT_FALSE(has_ink(draw(f.get(), "H"), 14, 17));
    EXPECT_EQ(text_length(f.get(), "Score : 99999"), 99);
}

TEST_F(TrueTypeFont, ColourMinusOneShowsTheInkAnyOtherColourReplacesIt)
{
    OWNED_FONT f = load(ZENTROK_FONT_SMALL, 12);
    ASSERT_NE(f, nullptr);
    const PIXELS as_is = draw(f.get(), "Ag");
    const PIXELS coloured = draw(f.get(), "Ag", 15);
    ASSERT_TRUE(has_ink(as_is));
    for (size_t i = 0; i < as_is.at.size(); ++i) {
        EXPECT_TRUE(as_is.at[i] == 0 || as_is.at[i] == ink);
        EXPECT_EQ(coloured.at[i], as_is.at[i] == ink ? 15 : 0);
    }
}

TEST_F(TrueTypeFont, CodesOutsideTheGlyphRange)
{
    OWNED_FONT f = load(ZENTROK_FONT_SMALL, 12);
    ASSERT_NE(f, nullptr);
    // 128-255: nothing drawn, no advance.
    EXPECT_EQ(text_length(f.get(), "\x80\xA0\xC8\xFF"), 0);
    EXPECT_EQ(text_length(f.get(),
                          "A\x90"
                          "B"),
              text_length(f.get(), "AB"));
    EXPECT_TRUE(draw(f.get(),
                     "A\x90\xFF"
                     "B") == draw(f.get(), "AB"));
    // Below 32: drawn and advanced as the space.
    EXPECT_EQ(text_length(f.get(), "\x01\x1F"), 2 * text_length(f.get(), " "));
    EXPECT_TRUE(draw(f.get(),
                     "A\x01"
                     "B",
                     -1, 3) == draw(f.get(), "A B", -1, 3));
}

TEST_F(TrueTypeFont, CharacterMapRules)
{
    OWNED_FONT normal = load(ZENTROK_FONT_SMALL, 12);
    ASSERT_NE(normal, nullptr);
    const PIXELS a = draw(normal.get(), "A"), b = draw(normal.get(), "B");
    ASSERT_FALSE(a == b);

    // The first (3, 1) or (0, 0) map in file order wins, whichever it is:
    // in both files that first map gives "A" the glyph of "B".
    for (const char* name : {"apple_unicode_first.ttf", "windows_unicode_first.ttf"}) {
        OWNED_FONT f = load(test_font(name), 12);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(draw(f.get(), "A") == b) << name;
        EXPECT_TRUE(draw(f.get(), "C") == draw(normal.get(), "C")) << name;
    }

    // A code the map lacks shows glyph 0, the font's missing-character box.
    OWNED_FONT lacking = load(test_font("lacking_codes.ttf"), 12);
    ASSERT_NE(lacking, nullptr);
    const PIXELS missing = draw(lacking.get(), "A");
    EXPECT_TRUE(has_ink(missing));
    EXPECT_FALSE(missing == a);
    EXPECT_TRUE(draw(lacking.get(), "z") == missing);
    EXPECT_TRUE(draw(lacking.get(), "B") == b);

    // Neither map: a font that draws nothing.
    OWNED_FONT none = load(test_font("no_unicode_map.ttf"), 12);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(text_length(none.get(), "Hello, world"), 0);
    BITMAP* bmp = create_bitmap_ex(8, 40, 40);
    clear(bmp);
    textout(bmp, none.get(), "Hello, world", 0, 0, -1);
    textout(bmp, none.get(), "Hello, world", 0, 0, 15);
    EXPECT_EQ(pixels_of(bmp).at, std::vector<int>(40 * 40, 0));
    destroy_bitmap(bmp);
}

TEST_F(TrueTypeFont, InkOutsideTheRasterIsCut)
{
    OWNED_FONT f = load(test_font("test_glyphs.ttf"), 12);
    ASSERT_NE(f, nullptr);
    // "W": 40 pixels of ink, a 41-pixel bitmap, ink only where the 32-pixel
    // raster reaches.
    const PIXELS wide = draw(f.get(), "W");
    ASSERT_EQ(wide.w, 41);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 41; ++x)
            EXPECT_EQ(wide(x, y), (x < 32 && y >= 6 && y < 14) ? ink : 0) << x << "," << y;
    // "T": from 8 below to 20 above the baseline, kept from 4 below to 14
    // above: every row.
    const PIXELS tall = draw(f.get(), "T");
    ASSERT_EQ(tall.w, 4);
    for (int y = 0; y < 18; ++y)
        EXPECT_EQ(std::vector<int>(tall.at.begin() + 4 * y, tall.at.begin() + 4 * y + 4),
                  (std::vector<int>{ink, ink, ink, 0}))
            << "row " << y;
}

TEST_F(TrueTypeFont, ThinStrokesKeepTheirDropOutsButNotTheirStubs)
{
    // A stem and a bar 0.3 pixels thick that miss every pixel centre: drop-
    // out control turns pixels on for them (the bar only through the second
    // sweep), except at their two ends, the stubs.
    OWNED_FONT f = load(test_font("test_glyphs.ttf"), 12);
    ASSERT_NE(f, nullptr);
    auto ink_map = [&](const char* text) {
        const PIXELS p = draw(f.get(), text);
        std::vector<std::string> rows;
        for (int y = 0; y < p.h; ++y) {
            std::string r;
            for (int x = 0; x < p.w; ++x) r += p(x, y) ? '#' : '.';
            rows.push_back(r);
        }
        return rows;
    };
    // The stem crosses the centres of rows 6 to 11 (2.5 to 7.5 pixels above
    // the baseline); the bar those of columns 0 to 4.
    std::vector<std::string> stem(18, ".."), bar(18, "......");
    for (int y = 7; y <= 10; ++y) stem[size_t(y)] = "#.";
    bar[10] = ".###..";
    EXPECT_EQ(ink_map("I"), stem);
    EXPECT_EQ(ink_map("-"), bar);
}

TEST_F(TrueTypeFont, FileNameMatchesWithoutRegardToCase)
{
    TEMP_FOLDER folder;
    std::filesystem::copy_file(ZENTROK_FONT_SMALL, folder.file("Zentrok2.DAT"));
    OWNED_FONT f = load(folder.file("ZENTROK2.dat"), 12);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(text_height(f.get()), 18);
}

TEST_F(TrueTypeFont, FilesThatAreNotTrueTypeGiveNull)
{
    TEMP_FOLDER folder;
    write_file(folder.file("text.dat"), BYTES_OF("not a font at all\n"));
    // A font of another kind, which the engine would open.
    write_file(
        folder.file("bitmap.bdf"),
        BYTES_OF(
            "STARTFONT 2.1\nFONT -test-fixed-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
            "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 2\nFONT_ASCENT 12\n"
            "FONT_DESCENT 4\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\n"
            "DWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n00\n00\n18\n3C\n66\n66\n7E\n66\n66\n66\n00\n00\n"
            "00\n00\n00\n00\nENDCHAR\nENDFONT\n"));
    write_file(folder.file("empty.ttf"), {});
    {
        // The engine itself does open the bitmap font: only the loader says no.
        FT_Library engine;
        ASSERT_EQ(FT_Init_FreeType(&engine), 0);
        FT_Face face;
        EXPECT_EQ(FT_New_Face(engine, folder.file("bitmap.bdf").c_str(), 0, &face), 0);
        FT_Done_FreeType(engine);
    }
    for (const char* name : {"missing.ttf", "text.dat", "bitmap.bdf", "empty.ttf"})
        EXPECT_EQ(load(folder.file(name), 12), nullptr) << name;
    // (The sanitized test program checks that nothing of these is leaked.)
}
