// The two TrueType files, loaded by the game's own font loader at the sizes
// the game asks for, against the room the screens give their texts.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "data_files.h"
#include "loaders/char_map.h"
#include "loaders/truetype_font.h"

namespace data_test {
namespace {

struct FontDone {
    void operator()(FONT* f) const { destroy_font(f); }
};
using Font = std::unique_ptr<FONT, FontDone>;

// As start-up loads them: the same size across and down, no smoothing.
Font game_font(const char* file, int points) {
    return Font(load_truetype_font(data_path(file).c_str(), points, points, 0));
}

TEST(Fonts, BothOpenWithAUnicodeCharacterMap) {
    FT_Library engine;
    ASSERT_EQ(FT_Init_FreeType(&engine), 0);
    for (const char* file : {"ZENTROK1.DAT", "ZENTROK2.DAT"}) {
        SCOPED_TRACE(file);
        FT_Face face;
        ASSERT_EQ(FT_New_Face(engine, data_path(file).c_str(), 0, &face), 0);
        EXPECT_NE(unicode_char_map(face), nullptr) << "the loader would draw nothing";
        FT_Done_Face(face);
        const Font font = game_font(file, 12);
        ASSERT_TRUE(font);
        EXPECT_GT(text_length(font.get(), "A"), 0);
    }
    FT_Done_FreeType(engine);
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
        const Font font = game_font(c.file, c.points);
        ASSERT_TRUE(font);
        const int w = text_length(font.get(), c.text);
        EXPECT_LE(w, c.max_width) << c.why;
        EXPECT_GT(w, 0);
        std::printf("%s at %d points: \"%s\" %d px\n", c.file, c.points, c.text, w);
    }
}

}  // namespace
}  // namespace data_test
