// The screenshot key's files: where they go, their names, and that their
// pixels are the picture shown, at 320x200 and at the window's scale, in
// the colours the window shows; the notice that says where.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "harness.h"
#include "platform/files/user_files.h"
#include "platform/internal/display/screenshot.h"
#include "platform/overlay/notices.h"
#include "rules/colour.h"

namespace fs = std::filesystem;

namespace {
// Takes screenshots of a made-up picture into a temporary folder, then decodes the PNG files and
// compares each pixel with the palette colour it should have. The fixture points XDG_PICTURES_DIR
// at a fresh folder before each of its tests and removes that folder afterwards. Takes are
// followed by screenshot_wait() before the folder is listed, since the files may not be complete
// earlier. The rules for the folder and the file names are checked by plain tests that write no
// file.
struct Png {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
};

Png read_png(const fs::path& path)
{
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    // The format must be set first, because PNG_IMAGE_SIZE works from it: three bytes a pixel
    // here.
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return out;
    // The size is filled in only after decoding succeeds, so a file that fails at either step
    // comes back as 0 by 0 and fails the caller's size check.
    out.w = int(image.width);
    out.h = int(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        out.rgb.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
    return out;
}

struct Screenshot : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        allegro_init();
        notices_clear();
        char name[] = "/tmp/zentrok-shots-XXXXXX";
        dir = mkdtemp(name);
        // Pictures itself is not created here, so the first take has to make the whole path.
        setenv("XDG_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_PICTURES_DIR");
        notices_clear();
        fs::remove_all(dir);
    }
    std::vector<fs::path> files() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir / "Pictures" / "Zentrok"))
            out.push_back(e.path());
        // Directory iteration has no set order.
        std::sort(out.begin(), out.end());
        return out;
    }
};
}  // namespace

TEST(ScreenshotFolder, IsZentrokInThePicturesFolder)
{
    const char* home = std::getenv("HOME");
    struct Case {
        const char* variable;  // nullptr: unset
        std::string folder;
    };
    const Case cases[] = {
        {"/p/Bilder", "/p/Bilder/Zentrok"},
        {nullptr, std::string(home) + "/Pictures/Zentrok"},
        {"relative/is/ignored", std::string(home) + "/Pictures/Zentrok"},
    };
    for (const Case& c : cases) {
        if (c.variable)
            setenv("XDG_PICTURES_DIR", c.variable, 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        EXPECT_EQ(user_pictures_folder(), c.folder) << (c.variable ? c.variable : "unset");
    }
    unsetenv("XDG_PICTURES_DIR");
}

TEST_F(Screenshot, TwoPngsOfThePictureAsShownAtOneAndTheWindowsScale)
{
    BITMAP* picture = create_bitmap_ex(8, 320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture->line[y][x] = uint8_t((x / 3 + y * 7) % 256);
    PALETTE pal;
    // Components run from 0 to 63, and blue with red tells all 256 entries apart, so a wrong index
    // means a different palette colour.
    for (int i = 0; i < 256; ++i)
        pal[i] = {uint8_t(i % 64), uint8_t((i * 5) % 64), uint8_t(63 - i / 4), 0};

    screenshot_take(picture, pal, 3, 1000);
    const std::optional<std::string> shown = flash_to_show(1000);
    ASSERT_TRUE(shown) << "said at once, whatever the screen";
    EXPECT_NE(shown->find("Pictures/Zentrok"), std::string::npos) << *shown;
    EXPECT_FALSE(flash_to_show(1000 + kFlashShowNs)) << "for a moment";
    // The picture changes on at once; the files hold it as it was.
    clear_to_color(picture, 0);
    screenshot_wait();

    std::vector<fs::path> saved = files();
    ASSERT_EQ(saved.size(), 2u);
    // Sorting puts "-3x.png" before ".png", since '-' comes before '.'; the shorter, unscaled name
    // has to be first for the checks below.
    if (saved[0].string().size() > saved[1].string().size()) std::swap(saved[0], saved[1]);
    EXPECT_EQ(saved[0].filename().string().size(),
              std::string("zentrok-20270104-010203.png").size())
        << saved[0];
    EXPECT_EQ(saved[1].filename().string(), saved[0].stem().string() + "-3x.png");
    for (int scale : {1, 3}) {
        const Png png = read_png(saved[scale == 1 ? 0 : 1]);
        ASSERT_EQ(png.w, 320 * scale);
        ASSERT_EQ(png.h, 200 * scale);
        // Wrong pixels are counted so that a bad file gives one failure, not up to 576000 at scale
        // 3.
        long wrong = 0;
        for (int y = 0; y < png.h; ++y)
            for (int x = 0; x < png.w; ++x) {
                // Dividing by the scale first finds the source pixel: at scale 3, (10, 4) comes
                // from (3, 1), whose index is 1 + 7 = 8.
                const RGB& c = pal[(x / scale / 3 + y / scale * 7) % 256];
                const uint32_t want = uint32_t(widen_6_to_8(c.r)) << 16 |
                                      uint32_t(widen_6_to_8(c.g)) << 8 |
                                      uint32_t(widen_6_to_8(c.b));
                wrong += png.rgb[size_t(y) * png.w + x] != want;
            }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }

    // Another in the same second takes the next name; neither is written over.
    screenshot_take(picture, pal, 1, 2000);
    screenshot_take(picture, pal, 1, 3000);
    screenshot_wait();
    // Three takes of two files each, whether or not the clock moved to a new second between them.
    EXPECT_EQ(files().size(), 6u) << "at scale 1 too";
    destroy_bitmap(picture);
}

TEST(ScreenshotName, DateScaleAndCopy)
{
    const std::time_t when = 0;
    // The expected stamp is built in local time, so the test holds in whatever time zone it runs.
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string s = stamp;
    // Scale 0 stands for the unscaled file and copy 1 adds no number; a later copy's number goes
    // before the scale.
    EXPECT_EQ(screenshot_name(when, 0, 1), "zentrok-" + s + ".png");
    EXPECT_EQ(screenshot_name(when, 1, 1), "zentrok-" + s + "-1x.png");
    EXPECT_EQ(screenshot_name(when, 4, 1), "zentrok-" + s + "-4x.png");
    EXPECT_EQ(screenshot_name(when, 4, 2), "zentrok-" + s + "-2-4x.png");
}
