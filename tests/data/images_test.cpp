// The eighteen pictures of ZENTROK.DAT, opened through the game library as
// the game opens them: GIFs of the sizes the game's boxes expect, all with
// the same full palette, with the details the screens rely on.
#include <gtest/gtest.h>

#include <map>

#include "data_files.h"
#include "gif_image.h"

namespace data_test {
namespace {

struct SizeClass {
    const char* name;
    int min_w, max_w, min_h, max_h;
};

// Boxes from where and how the game draws and hit-tests each picture.
constexpr SizeClass kSizes[] = {
    {"Base1", 40, 48, 16, 24},  {"Rocket1", 3, 7, 16, 24},     {"Rocket2", 3, 7, 16, 40},
    {"Alien1", 44, 56, 30, 40}, {"Alien2", 11, 19, 16, 24},    {"Star1", 1, 8, 1, 8},
    {"Star2", 1, 8, 1, 8},      {"Star3", 1, 8, 1, 8},         {"Hviezda", 12, 20, 12, 20},
    {"Fire", 24, 36, 24, 36},   {"Fakla1", 8, 30, 30, 120},    {"Fakla2", 8, 30, 30, 120},
    {"Fakla3", 8, 30, 30, 120}, {"Lekar", 16, 24, 16, 24},     {"Minca", 8, 12, 8, 12},
    {"Logo", 100, 260, 24, 64}, {"Intro", 320, 320, 200, 200}, {"Score", 320, 320, 200, 200},
};

const GifImage& image(const std::string& name) {
    static std::map<std::string, GifImage> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, decode_gif(read_object(name))).first;
    return it->second;
}

int ink(const GifImage& img) {
    int n = 0;
    for (auto p : img.pixels) n += p != 0;
    return n;
}

TEST(Images, EveryImageIsAGifOfItsSizeClass) {
    ASSERT_EQ(std::size(kSizes), kImages.size());
    for (const auto& s : kSizes) {
        SCOPED_TRACE(s.name);
        const GifImage& img = image(s.name);
        ASSERT_TRUE(img.ok) << object_path(s.name) << " does not open as a GIF";
        EXPECT_TRUE(img.signature == "GIF87a" || img.signature == "GIF89a");
        EXPECT_GE(img.width, s.min_w);
        EXPECT_LE(img.width, s.max_w);
        EXPECT_GE(img.height, s.min_h);
        EXPECT_LE(img.height, s.max_h);
        EXPECT_GT(ink(img), 0);
    }
}

TEST(Images, AllCarryTheSameFullPalette) {
    // Each load overwrites the palette entries its table covers and the last
    // load wins, so every table must be complete and identical.
    const auto& first = image(kImages[0]);
    for (const char* name : kImages) {
        SCOPED_TRACE(name);
        EXPECT_EQ(image(name).table_entries, 256);
        EXPECT_EQ(image(name).table, first.table);
    }
}

TEST(Images, PaletteHasTheStandardColoursAtTheIndexesTheScreensName) {
    // The VGA start-up palette: text colours, the hall of fame's ramp
    // (53-64) and colour 0, black, which is also the table's shadow.
    struct Named {
        int index, r, g, b;  // 6-bit components
    };
    constexpr Named kNamed[] = {
        {0, 0, 0, 0},     {10, 21, 63, 21}, {11, 21, 63, 63}, {12, 63, 21, 21}, {14, 63, 63, 21}, {15, 63, 63, 63},
        {40, 63, 0, 0},   {42, 63, 31, 0},  {68, 63, 63, 31}, {211, 16, 14, 8}, {214, 12, 16, 8}, {53, 0, 47, 63},
        {54, 0, 31, 63},  {55, 0, 16, 63},  {56, 31, 31, 63}, {57, 39, 31, 63}, {58, 47, 31, 63}, {59, 55, 31, 63},
        {60, 63, 31, 63}, {61, 63, 31, 55}, {62, 63, 31, 47}, {63, 63, 31, 39}, {64, 63, 31, 31},
    };
    const auto& table = image("Score").table;
    ASSERT_EQ(table.size(), 768u);
    for (const auto& n : kNamed) {
        SCOPED_TRACE(n.index);
        // The game's loader divides each 8-bit component by 4.
        EXPECT_EQ(table[n.index * 3] / 4, n.r);
        EXPECT_EQ(table[n.index * 3 + 1] / 4, n.g);
        EXPECT_EQ(table[n.index * 3 + 2] / 4, n.b);
    }
}

TEST(Images, ReadyRocketStandsOnTheLauncher) {
    // The ready rocket is drawn at base x + 13 with its bottom row just above
    // the base, so the base's top row carries the launcher under columns
    // 13-17 and the rocket's bottom row rests on it.
    const auto& base = image("Base1");
    for (int x = 13; x <= 17; ++x) EXPECT_NE(base.at(x, 0), 0) << "column " << x;
    const auto& rocket = image("Rocket1");
    int bottom_ink = 0;
    for (int x = 0; x < rocket.width; ++x) bottom_ink += rocket.at(x, rocket.height - 1) != 0;
    EXPECT_GT(bottom_ink, 0);
}

TEST(Images, FlyingRocketsTipIsItsTopRow) {
    // The hit test takes the rocket's top edge for its tip.
    const auto& rocket = image("Rocket2");
    int top_ink = 0;
    for (int x = 0; x < rocket.width; ++x) top_ink += rocket.at(x, 0) != 0;
    EXPECT_GT(top_ink, 0);
}

TEST(Images, TwinkleStarsGrowAndShrinkAboutOneCentre) {
    // The cycle shows Star1, Star2, Star3, then Star1 again: the star flares
    // to Star2 and fades through Star3, in one box so its centre stays put.
    const auto &s1 = image("Star1"), &s2 = image("Star2"), &s3 = image("Star3");
    EXPECT_EQ(s1.width, s2.width);
    EXPECT_EQ(s2.width, s3.width);
    EXPECT_EQ(s1.height, s2.height);
    EXPECT_EQ(s2.height, s3.height);
    EXPECT_LT(ink(s1), ink(s3));
    EXPECT_LT(ink(s3), ink(s2));
}

TEST(Images, TorchFramesPaintTheSamePixels) {
    // The game-over screen draws each torch frame over the last without
    // clearing: a pixel one frame leaves transparent would keep the colour
    // of the frame before, so all three must cover the same pixels.
    const auto &f1 = image("Fakla1"), &f2 = image("Fakla2"), &f3 = image("Fakla3");
    ASSERT_EQ(f1.pixels.size(), f2.pixels.size());
    ASSERT_EQ(f1.pixels.size(), f3.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < f1.pixels.size(); ++i) {
        EXPECT_EQ(f1.pixels[i] != 0, f2.pixels[i] != 0) << "pixel " << i;
        EXPECT_EQ(f1.pixels[i] != 0, f3.pixels[i] != 0) << "pixel " << i;
        differing += f1.pixels[i] != f2.pixels[i] || f2.pixels[i] != f3.pixels[i];
    }
    EXPECT_GT(differing, 50) << "the flame hardly moves";
}

TEST(Images, TextAreasOfTheBackgroundsStayDark) {
    // Menu words (orange, pale yellow) at x 55-270, y 80-190 of Intro; the
    // table's rows and their black shadows all over Score.
    struct Area {
        const char* name;
        int x0, y0, x1, y1;
    };
    constexpr Area kAreas[] = {{"Intro", 55, 80, 270, 190}, {"Score", 0, 0, 319, 199}};
    constexpr double kMaxLuma = 64;  // of 255
    for (const auto& a : kAreas) {
        SCOPED_TRACE(a.name);
        const auto& img = image(a.name);
        ASSERT_TRUE(img.ok);
        double brightest = 0, sum = 0;
        for (int y = a.y0; y <= a.y1; ++y)
            for (int x = a.x0; x <= a.x1; ++x) {
                brightest = std::max(brightest, img.luma(x, y));
                sum += img.luma(x, y);
            }
        EXPECT_LE(brightest, kMaxLuma);
        EXPECT_LE(sum / ((a.x1 - a.x0 + 1) * (a.y1 - a.y0 + 1)), 24.0);
    }
}

}  // namespace
}  // namespace data_test
