// The window's picture: the presenter's palette table and scaler against a
// plain pixel-by-pixel reference, and its tracking of changed tiles against
// a full conversion of every picture and against what it says it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "harness.h"
#include "platform/internal/display/fill_scaler.h"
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
    struct Setup {
        int w, h;
        bool aspect, fill;
        int scale;
    };
    // Whole scales, and filled windows whose rows blend across the edges.
    const Setup setups[] = {
        {kW * 2, 200 * 2, false, false, 2},
        {kW * 3, 240 * 3, true, false, 3},
        {1000, 760, true, true, 0},
        {700, 437, false, true, 0},
    };
    for (const Setup& setup : setups) {
        const bool aspect = setup.aspect;
        auto start = [&](Presenter& pr, BITMAP* target) {
            if (setup.fill)
                presenter_start(pr, target, kW, kH,
                                layout_fill(kW, kH, aspect, target->w, target->h));
            else
                presenter_start(pr, target, kW, kH, setup.scale, aspect);
        };
        Bitmap incremental(create_bitmap_ex(32, setup.w, setup.h));
        Bitmap full(create_bitmap_ex(32, incremental->w, incremental->h));
        Bitmap before(create_bitmap_ex(32, incremental->w, incremental->h));
        Bitmap src = random_picture();
        PALETTE pal;
        random_palette(pal);
        Presenter p;
        start(p, incremental.get());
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
            // What is sent to the window is p.changed: a pixel that changed
            // outside those rectangles would stay wrong on the screen.
            std::vector<uint8_t> sent(size_t(incremental->w) * size_t(incremental->h), 0);
            for (const PictureRect& r : p.changed) {
                const PictureRect t = presenter_target_rect(p, r);
                for (int y = t.y; y < t.y + t.h; ++y)
                    std::fill_n(&sent[size_t(y) * size_t(incremental->w) + size_t(t.x)], t.w, 1);
            }
            for (int y = 0; y < incremental->h; ++y)
                for (int x = 0; x < incremental->w; ++x) {
                    const bool moved = reinterpret_cast<uint32_t*>(incremental->line[y])[x] !=
                                       reinterpret_cast<uint32_t*>(before->line[y])[x];
                    ASSERT_FALSE(moved && !sent[size_t(y) * size_t(incremental->w) + size_t(x)])
                        << "step " << step << " pixel " << x << "," << y << " not sent";
                }

            Presenter fresh;
            start(fresh, full.get());
            presenter_set_palette(fresh, pal);
            presenter_present(fresh, src.get());
            for (int y = 0; y < full->h; ++y) {
                size_t bytes = size_t(full->w) * 4;
                ASSERT_EQ(std::memcmp(incremental->line[y], full->line[y], bytes), 0)
                    << setup.w << "x" << setup.h << " step " << step << " row " << y;
                // Rows outside the band sent to the window did not change.
                if (y < band.top || y >= band.bottom) {
                    ASSERT_EQ(std::memcmp(incremental->line[y], before->line[y], bytes), 0)
                        << "step " << step << " row " << y << " changed outside the band";
                }
            }
        }
    }
}

TEST_F(Picture, OnePixelChangedIsOneTileSent)
{
    Bitmap target(create_bitmap_ex(32, kW * 2, kH * 2));
    Bitmap src = random_picture();
    Presenter p;
    presenter_start(p, target.get(), kW, kH, 2, false);
    presenter_present(p, src.get());
    src->line[57][35] ^= 1;
    presenter_present(p, src.get());
    ASSERT_EQ(p.changed.size(), 1u);
    const PictureRect r = p.changed[0];
    EXPECT_EQ(r.x, 32);  // the tile of columns 32 to 47
    EXPECT_EQ(r.y, 57);
    EXPECT_EQ(r.w, kTileW);
    EXPECT_EQ(r.h, 1);
}

TEST_F(Picture, OnePixelChangedInAFilledPictureSendsOnlyTheScreenPixelsThatShowIt)
{
    // 320 source columns over 1000 screen ones, 200 rows over 625: source
    // row 57 meets screen rows 178-181 (57 * 625 / 200 = 178.1 to 181.25:
    // each edge of it falls inside a screen row, which blends it with its
    // neighbour).
    Bitmap target(create_bitmap_ex(32, 1000, 625));
    Bitmap src = random_picture();
    Presenter p;
    presenter_start(p, target.get(), kW, kH, layout_fill(kW, kH, false, 1000, 625));
    presenter_present(p, src.get());
    src->line[57][35] ^= 1;
    presenter_present(p, src.get());
    ASSERT_EQ(p.changed.size(), 1u);
    const PictureRect t = presenter_target_rect(p, p.changed[0]);
    // The tile of columns 32 to 47: screen columns 100 (32 * 1000 / 320) to
    // 150 (48 * 1000 / 320, rounded up), one row's screen rows.
    EXPECT_EQ(t.x, 100);
    EXPECT_EQ(t.w, 50);
    EXPECT_EQ(t.y, 178);
    EXPECT_EQ(t.h, 4);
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

TEST_F(Picture, AFilledPictureIsAsLargeAsFitsInItsShape)
{
    struct Case {
        int win_w, win_h;
        bool aspect;
        int x0, y0, width, height;
    };
    const Case cases[] = {
        {1920, 1080, true, 240, 0, 1440, 1080},  // integer would be 1280x960
        {2560, 1440, true, 320, 0, 1920, 1440}, {1920, 1080, false, 96, 0, 1728, 1080},
        {1280, 1024, true, 0, 32, 1280, 960},  // limited by the width
        {1366, 768, false, 69, 0, 1228, 768},
    };
    for (const Case& c : cases) {
        const PictureLayout l = layout_fill(kW, kH, c.aspect, c.win_w, c.win_h);
        EXPECT_TRUE(l.fill);
        EXPECT_EQ((std::vector<int>{l.x0, l.y0, l.width, l.height}),
                  (std::vector<int>{c.x0, c.y0, c.width, c.height}))
            << c.win_w << "x" << c.win_h << " aspect " << c.aspect;
        EXPECT_EQ(l.row_top.back(), l.height);
    }
    // A window smaller than the picture itself: the picture at scale 1.
    const PictureLayout small = layout_fill(kW, kH, false, 300, 180);
    EXPECT_FALSE(small.fill);
    EXPECT_EQ(small.scale, 1);
}

// Every screen pixel of a filled picture against the exact mixture of the
// source pixels its square covers, and no blend wider than one pixel.
TEST_F(Picture, AFilledPictureBlendsOnlyThePixelsAcrossAnEdge)
{
    for (bool aspect : {true, false}) {
        Bitmap target(create_bitmap_ex(32, 1920, 1080));
        Bitmap src = random_picture();
        PALETTE pal;
        random_palette(pal);
        Presenter p;
        const PictureLayout l = layout_fill(kW, kH, aspect, target->w, target->h);
        presenter_start(p, target.get(), kW, kH, l);
        presenter_set_palette(p, pal);
        presenter_present(p, src.get());
        auto at = [&](int x, int y) { return reinterpret_cast<uint32_t*>(target->line[y])[x]; };
        auto channel = [](uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); };
        // The part of source pixel s that screen pixel i of n covers, over m source pixels.
        auto cover = [](int i, int n, int s, int m) {
            const double left = double(i) * m / n, right = double(i + 1) * m / n;
            return std::max(0.0, std::min(right, s + 1.0) - std::max(left, double(s))) /
                   (right - left);
        };
        int off = 0, wide = 0;
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                const int sx = x * kW / l.width, sy = y * kH / l.height;
                double want[3] = {0, 0, 0};
                for (int dy = 0; dy < 2 && sy + dy < kH; ++dy)
                    for (int dx = 0; dx < 2 && sx + dx < kW; ++dx) {
                        const double part = cover(x, l.width, sx + dx, kW) *
                                            cover(y, l.height, sy + dy, kH);
                        const uint32_t c = window_pixel(pal[src->line[sy + dy][sx + dx]]);
                        for (int i = 0; i < 3; ++i) want[i] += part * channel(c, i);
                    }
                const uint32_t got = at(l.x0 + x, l.y0 + y);
                for (int i = 0; i < 3; ++i)
                    if (std::abs(channel(got, i) - want[i]) > 1.5 && ++off <= 3)
                        ADD_FAILURE() << "aspect " << aspect << " at " << x << "," << y;
            }
        // Across each edge at most one screen pixel is neither side's colour:
        // no two blended pixels side by side, along a row or down a column.
        auto pure = [&](int x, int y) {
            const int sx = x * kW / l.width, sy = y * kH / l.height;
            return at(l.x0 + x, l.y0 + y) == window_pixel(pal[src->line[sy][sx]]);
        };
        // Along a row that lies in one source row, and down a column that lies in one column.
        auto within = [](int i, int n, int m) { return i * m / n == ((i + 1) * m - 1) / n; };
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                if (pure(x, y)) continue;
                if (within(y, l.height, kH) && x + 1 < l.width && !pure(x + 1, y)) ++wide;
                if (within(x, l.width, kW) && y + 1 < l.height && !pure(x, y + 1)) ++wide;
            }
        EXPECT_EQ(off, 0);
        EXPECT_EQ(wide, 0);
        // Black all round the picture.
        EXPECT_EQ(at(l.x0 - 1, 540), 0u);
        EXPECT_EQ(at(l.x0 + l.width, 540), 0u);
    }
}
