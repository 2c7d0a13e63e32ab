// The game's icon as built: the theme's PNGs at every size, and the window
// icons compiled into the game, which are the same pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal/display/window_icon.h"

namespace {
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The PNG's pixels as 0xAARRGGBB, or empty when it cannot be read.
std::vector<uint32_t> read_png(const std::string& path, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;  // little-endian words read as 0xAARRGGBB
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    w = int(image.width);
    h = int(image.height);
    return pixels;
}

int opaque(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += (p >> 24) == 255;
    return n;
}
}  // namespace

TEST(Icons, EveryThemeSizeShowsTheShipOnATransparentSquare) {
    for (int size : kThemeSizes) {
        int w = 0, h = 0;
        auto pixels = read_png(std::string(ZENTROK_ICON_DIR) + "/" + std::to_string(size) + ".png", w, h);
        ASSERT_FALSE(pixels.empty()) << size;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        EXPECT_EQ(pixels[0] >> 24, 0u) << size << ": the corner is transparent";
        EXPECT_EQ(pixels[size_t(size / 2) * size + size / 2] >> 24, 255u) << size << ": the middle is ship";
        // The ship is wider than tall: a good part of the square, not a speck.
        EXPECT_GT(opaque(pixels), size * size / 5) << size;
    }
}

TEST(Icons, TheWindowIconsAreTheThemePicturesSmallestFirst) {
    ASSERT_EQ(kWindowIconCount, 4);
    const int expected[] = {16, 32, 48, 64};
    for (int i = 0; i < kWindowIconCount; ++i) {
        const WindowIcon& icon = kWindowIcons[i];
        ASSERT_EQ(icon.size, expected[i]);
        int w = 0, h = 0;
        auto png = read_png(std::string(ZENTROK_ICON_DIR) + "/" + std::to_string(icon.size) + ".png", w, h);
        ASSERT_EQ(png.size(), size_t(icon.size) * icon.size);
        EXPECT_EQ(std::vector<uint32_t>(icon.argb, icon.argb + png.size()), png) << icon.size;
    }
}
