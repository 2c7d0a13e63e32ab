// The window's picture: the presenter's palette table and scaler against a
// plain pixel-by-pixel reference, and its changed-row tracking against a
// full conversion of every picture.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "harness.h"
#include "platform/internal/display/presenter.h"

namespace {
struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

constexpr int kW = 320, kH = 200;

struct Picture : ::testing::Test {
    void SetUp() override { allegro_init(); }
    std::mt19937 rng{12345};

    void random_palette(RGB* p)
    {
        for (int i = 0; i < 256; ++i)
            p[i] = RGB{uint8_t(rng() % 64), uint8_t(rng() % 64), uint8_t(rng() % 64), 0};
    }
    Bitmap random_picture()
    {
        Bitmap b(create_bitmap_ex(8, kW, kH));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) b->line[y][x] = uint8_t(rng());
        return b;
    }
    // Random boxes of one colour, or nothing at all.
    void scribble(BITMAP* b)
    {
        for (int n = int(rng() % 4); n > 0; --n) {
            int x = int(rng() % kW), y = int(rng() % kH);
            rectfill(b, x, y, x + int(rng() % 40), y + int(rng() % 30), int(rng() % 256));
        }
    }
};

// The source row that screen row r of the picture shows: the last row whose
// first screen row is at or above r, each row starting at floor(6*s*y / 5)
// with the 4:3 aspect and at s*y without it.
int source_row(int r, int s, bool aspect)
{
    int y = 0;
    while (y + 1 < kH && (aspect ? 6 * s * (y + 1) / 5 : s * (y + 1)) <= r) ++y;
    return y;
}

// Every pixel of the window as a plain reference draws it.
void expect_reference(const BITMAP* target, const BITMAP* src, const RGB* pal, int s, bool aspect)
{
    int pw = kW * s, ph = aspect ? 240 * s : 200 * s;
    int x0 = (target->w - pw) / 2, y0 = (target->h - ph) / 2;
    int bad = 0;
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            uint32_t want = window_pixel(black_palette[0]);
            if (x >= x0 && x < x0 + pw && y >= y0 && y < y0 + ph)
                want = window_pixel(pal[src->line[source_row(y - y0, s, aspect)][(x - x0) / s]]);
            uint32_t got = reinterpret_cast<const uint32_t*>(target->line[y])[x];
            if (got != want && ++bad <= 3)
                ADD_FAILURE() << "scale " << s << " aspect " << aspect << " at " << x << "," << y;
        }
    EXPECT_EQ(bad, 0);
}
}  // namespace

TEST_F(Picture, TheLibrarysWideningOfSixBitComponents)
{
    EXPECT_EQ(window_pixel(RGB{63, 32, 16, 0}), uint32_t(makecol32(255, 130, 65)));
    EXPECT_EQ(window_pixel(RGB{0, 1, 62, 0}), uint32_t(makecol32(0, 4, 251)));
}

TEST_F(Picture, ScaledPictureMatchesAPlainReferenceAtEveryScaleAndAspect)
{
    for (bool aspect : {false, true})
        for (int s = 1; s <= 6; ++s) {
            // A window a little larger than the picture: the picture centred on black.
            Bitmap target(create_bitmap_ex(32, kW * s + 6, (aspect ? 240 : 200) * s + 4));
            Bitmap src = random_picture();
            PALETTE pal;
            random_palette(pal);
            Presenter p;
            presenter_start(p, target.get(), kW, kH, s, aspect);
            presenter_set_palette(p, pal);
            RowBand band = presenter_present(p, src.get());
            EXPECT_EQ(band.top, 0);
            EXPECT_EQ(band.bottom, target->h);
            expect_reference(target.get(), src.get(), pal, s, aspect);
        }
}

TEST_F(Picture, FourThreeRowsAreWholeAndSumToTwoHundredFortyPerScale)
{
    for (int s = 1; s <= 8; ++s) {
        PictureLayout l = layout_picture(kW, kH, s, true, kW * s, 240 * s);
        EXPECT_EQ(l.row_top.back(), 240 * s);
        for (int y = 0; y < kH; ++y) {
            int rows = l.row_top[size_t(y) + 1] - l.row_top[size_t(y)];
            EXPECT_TRUE(rows == 6 * s / 5 || rows == (6 * s + 4) / 5) << s << " row " << y;
        }
    }
}

TEST_F(Picture, ChangedRowTrackingGivesWhatAFullConversionGives)
{
    for (bool aspect : {false, true}) {
        const int s = aspect ? 3 : 2;
        Bitmap incremental(create_bitmap_ex(32, kW * s, (aspect ? 240 : 200) * s));
        Bitmap full(create_bitmap_ex(32, incremental->w, incremental->h));
        Bitmap before(create_bitmap_ex(32, incremental->w, incremental->h));
        Bitmap src = random_picture();
        PALETTE pal;
        random_palette(pal);
        Presenter p;
        presenter_start(p, incremental.get(), kW, kH, s, aspect);
        presenter_set_palette(p, pal);
        presenter_present(p, src.get());
        for (int step = 0; step < 60; ++step) {
            if (step % 17 == 16) {
                random_palette(pal);
                presenter_set_palette(p, pal);
            }
            scribble(src.get());
            blit(incremental.get(), before.get(), 0, 0, 0, 0, before->w, before->h);
            RowBand band = presenter_present(p, src.get());

            Presenter fresh;
            presenter_start(fresh, full.get(), kW, kH, s, aspect);
            presenter_set_palette(fresh, pal);
            presenter_present(fresh, src.get());
            for (int y = 0; y < full->h; ++y) {
                size_t bytes = size_t(full->w) * 4;
                ASSERT_EQ(std::memcmp(incremental->line[y], full->line[y], bytes), 0)
                    << "step " << step << " row " << y;
                // Rows outside the band sent to the window did not change.
                if (y < band.top || y >= band.bottom) {
                    ASSERT_EQ(std::memcmp(incremental->line[y], before->line[y], bytes), 0)
                        << "step " << step << " row " << y << " changed outside the band";
                }
            }
        }
    }
}

TEST_F(Picture, AnUnchangedPictureSendsNothing)
{
    Bitmap target(create_bitmap_ex(32, kW * 2, kH * 2));
    Bitmap src = random_picture();
    Presenter p;
    presenter_start(p, target.get(), kW, kH, 2, false);
    EXPECT_FALSE(presenter_present(p, src.get()).empty());
    EXPECT_TRUE(presenter_present(p, src.get()).empty());
    src->line[57][3] ^= 1;
    RowBand band = presenter_present(p, src.get());
    EXPECT_EQ(band.top, 114);
    EXPECT_EQ(band.bottom, 116);
}

TEST_F(Picture, TheFirstPictureIsBlack)
{
    // A window that has shown nothing yet: black everywhere, whatever the
    // picture holds, until a palette is set.
    Bitmap target(create_bitmap_ex(32, kW * 2 + 10, kH * 2 + 10));
    clear_to_color(target.get(), 0x123456);
    Bitmap src = random_picture();
    Presenter p;
    presenter_start(p, target.get(), kW, kH, 2, false);
    presenter_present(p, src.get());
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x)
            ASSERT_EQ(reinterpret_cast<uint32_t*>(target->line[y])[x], 0u) << x << "," << y;
}
