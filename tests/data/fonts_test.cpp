// The two TrueType files, laid out by the game's font rules at the sizes
// the game asks for, against the room the screens give their texts.
#include <gtest/gtest.h>

#include "common/glyph_raster.h"
#include "data_files.h"

namespace data_test {
namespace {

TEST(Fonts, BothOpenWithAUnicodeCharacterMap) {
    for (const char* file : {"ZENTROK1.DAT", "ZENTROK2.DAT"}) {
        SCOPED_TRACE(file);
        const auto font = tools::rasterise_font(data_path(file), 12);
        EXPECT_TRUE(font.has_unicode_map);
        EXPECT_NE(font.glyph('A'), nullptr);
    }
}

TEST(Fonts, TextsFitWhereTheScreensDrawThem) {
    struct Case {
        const char* file;
        int points;
        const char* text;
        int max_width;
        const char* why;
    };
    constexpr Case kCases[] = {
        {"ZENTROK1.DAT", 25, "HALL OF FAME", 235, "the selected menu word swings out to x 85"},
        {"ZENTROK2.DAT", 12, "Score : 99999", 120, "the lives stand at x 126"},
        {"ZENTROK2.DAT", 12, "Lifes: 255", 84, "the ratio stands at x 210"},
        {"ZENTROK2.DAT", 12, "Ratio: 100 %", 110, "the screen ends at x 320"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto font = tools::rasterise_font(data_path(c.file), c.points);
        const int w = font.text_length(c.text);
        EXPECT_LE(w, c.max_width) << c.why;
        EXPECT_GT(w, 0);
        std::printf("%s at %d points: \"%s\" %d px\n", c.file, c.points, c.text, w);
    }
}

}  // namespace
}  // namespace data_test
