// Files written by other encoders (giflib's, ImageMagick's), decoded by our
// loader and by giflib's decoder, which serves as the reference: the images
// drawn one over the other onto the logical screen in file order, the colour
// tables written one over the other into the palette.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "loaders/gif_loader.h"
#include "loaders_test_support.h"

namespace {
struct DECODED {
    PIXELS pixels;
    std::array<RGB, 256> pal;
};

void apply_table(const ColorMapObject* table, std::array<RGB, 256>& pal)
{
    if (!table) return;
    for (int i = 0; i < table->ColorCount; ++i) {
        const GifColorType& c = table->Colors[i];
        pal[size_t(i)] = RGB{uint8_t(c.Red / 4), uint8_t(c.Green / 4), uint8_t(c.Blue / 4),
                             pal[size_t(i)].filler};
    }
}

// giflib reads the whole file (and puts an interlaced image's rows back in
// order); the images are then laid onto the screen, clipped at its edges.
bool decode_with_giflib(const std::string& path, DECODED& out)
{
    int error = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &error);
    if (!g) return false;
    if (DGifSlurp(g) != GIF_OK) {
        DGifCloseFile(g, &error);
        return false;
    }
    out.pal = marked_palette();
    apply_table(g->SColorMap, out.pal);
    out.pixels.w = g->SWidth;
    out.pixels.h = g->SHeight;
    out.pixels.at.assign(size_t(g->SWidth) * size_t(g->SHeight), 0);
    for (int i = 0; i < g->ImageCount; ++i) {
        const SavedImage& im = g->SavedImages[i];
        const GifImageDesc& d = im.ImageDesc;
        apply_table(d.ColorMap, out.pal);
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int sx = d.Left + x, sy = d.Top + y;
                if (sx < g->SWidth && sy < g->SHeight)
                    out.pixels.at[size_t(sy) * size_t(g->SWidth) + size_t(sx)] =
                        im.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
            }
    }
    DGifCloseFile(g, &error);
    return true;
}

bool decode_with_ours(const std::string& path, DECODED& out)
{
    out.pal = marked_palette();
    BITMAP* bmp = read_gif_bitmap(path.c_str(), out.pal.data());
    if (!bmp) return false;
    out.pixels = pixels_of(bmp);
    destroy_bitmap(bmp);
    return true;
}

std::vector<std::string> corpus_files()
{
    std::vector<std::string> files;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(ZENTROK_GIF_CORPUS, missing))
        if (entry.path().extension() == ".gif") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

struct GifOracle : ::testing::TestWithParam<std::string> {
    static void SetUpTestSuite() { start_library(); }
};
}  // namespace

TEST(GifCorpus, HoldsEveryKindOfFile)
{
    // The corpus is made at build time; a step that wrote nothing would
    // make every comparison below pass vacuously.
    const std::vector<std::string> files = corpus_files();
    auto count = [&](const char* part) {
        return std::count_if(files.begin(), files.end(), [&](const std::string& f) {
            return f.find(part) != std::string::npos;
        });
    };
    EXPECT_GE(count("/giflib_"), 14);
    EXPECT_GE(count("/im_"), 8);
}

TEST_P(GifOracle, DecodesLikeGiflib)
{
    DECODED expected, ours;
    ASSERT_TRUE(decode_with_giflib(GetParam(), expected)) << "giflib cannot read it";
    ASSERT_TRUE(decode_with_ours(GetParam(), ours));
    EXPECT_TRUE(ours.pixels == expected.pixels) << first_difference(ours.pixels, expected.pixels);
    for (size_t i = 0; i < 256; ++i)
        EXPECT_TRUE(same_rgb(ours.pal[i], expected.pal[i]))
            << "palette entry " << i << ": " << int(ours.pal[i].r) << "," << int(ours.pal[i].g)
            << "," << int(ours.pal[i].b) << " against " << int(expected.pal[i].r) << ","
            << int(expected.pal[i].g) << "," << int(expected.pal[i].b);
}

TEST_P(GifOracle, GivesTheSamePixelsWithoutAPalette)
{
    DECODED with_palette;
    ASSERT_TRUE(decode_with_ours(GetParam(), with_palette));
    BITMAP* bmp = read_gif_bitmap(GetParam().c_str(), nullptr);
    ASSERT_NE(bmp, nullptr);
    EXPECT_TRUE(pixels_of(bmp) == with_palette.pixels);
    destroy_bitmap(bmp);
}

INSTANTIATE_TEST_SUITE_P(Corpus, GifOracle, ::testing::ValuesIn(corpus_files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
