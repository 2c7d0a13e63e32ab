// Hand-made GIF bytes for what the decoder must do exactly, including what
// encoders rarely write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gif_bytes.h"
#include "loaders/gif_loader.h"
#include "loaders_test_support.h"

namespace {
// Each test sends its bytes through a real file: load() writes them to fixture.gif in the test's
// folder and hands back whatever read_gif_bitmap() returns, null included, so a test that expects
// a picture must check the pointer before it reads pixels. A later load() writes to the same file
// name again. start_library() runs once, before the first test of the suite.
struct GifFixture : ::testing::Test {
    static void SetUpTestSuite() { start_library(); }
    TEMP_FOLDER folder;
    OWNED_BITMAP load(const BYTES& bytes, RGB* pal = nullptr)
    {
        write_file(folder.file("fixture.gif"), bytes);
        return OWNED_BITMAP(read_gif_bitmap(folder.file("fixture.gif").c_str(), pal));
    }
};

// Codes for the given pixels, one root code each, between a clear code and
// the end code.
LZW_CODES root_codes(int min_code_size, const std::vector<int>& pixels)
{
    // The values must be below 2^min_code_size, since larger ones would be the clear code, the end
    // code or table entries. No strings are sent, but put() still counts the entry a decoder
    // defines for each root after the first, so the width grows as it would in a compressed file.
    LZW_CODES codes(min_code_size);
    codes.put(codes.clear_code());
    for (int p : pixels) codes.put(p);
    codes.put(codes.end_code());
    return codes;
}

// Like root_codes, with pixels of the given value added until the end code
// ends exactly on a byte boundary.
LZW_CODES codes_ending_on_byte(int min_code_size, std::vector<int>& pixels, int pad)
{
    LZW_CODES codes(min_code_size);
    codes.put(codes.clear_code());
    for (int p : pixels) codes.put(p);
    // The width is asked for again on each turn because a pad can raise it. For min code size 2
    // and pixels 1, 2, 3, the clear code and three roots take 12 bits and the third root raises
    // the width to 4, so the end code finishes at bit 16 and no pad is needed. Pads also go into
    // the caller's vector, which then gives the image's real width.
    while ((codes.bits() + size_t(codes.width())) % 8 != 0) {
        codes.put(pad);
        pixels.push_back(pad);
    }
    codes.put(codes.end_code());
    return codes;
}

std::vector<int> row(const BITMAP* bmp, int y, int x0, int n)
{
    // getpixel() takes a non-const pointer though it only reads, and returns -1 outside the
    // bitmap, so a row that is too short fails the comparison instead of passing.
    std::vector<int> out;
    for (int x = x0; x < x0 + n; ++x) out.push_back(getpixel(const_cast<BITMAP*>(bmp), x, y));
    return out;
}

std::vector<int> all_pixels(const BITMAP* bmp) { return pixels_of(bmp).at; }

BYTES one_image_file(const char* version, const std::vector<int>& pixels)
{
    return gif_header(version, int(pixels.size()), 1, grey_table(4)) +
           gif_image(0, 0, int(pixels.size()), 1, false, {}, 2,
                     root_codes(2, pixels).sub_blocks()) +
           BYTES{GIF_TRAILER};
}
}  // namespace

TEST_F(GifFixture, OnlyTheLettersGifAreCheckedAtTheStart)
{
    const std::vector<int> pixels = {1, 2, 3, 0, 2};
    struct Case {
        BYTES bytes;
        bool loads;
    };
    const BYTES body = one_image_file("89a", pixels);
    auto with_start = [&](const char* start) {
        BYTES b = body;
        std::copy(start, start + 6, b.begin());
        return b;
    };
    const Case cases[] = {
        {with_start("GIF87a"), true},
        {with_start("GIF89a"), true},
        {with_start("GIFxyz"), true},
        {with_start("GIX89a"), false},
        {with_start("gif89a"), false},
        {BYTES{'G', 'I'}, false},
        {BYTES{}, false},
    };
    for (const Case& c : cases) {
        OWNED_BITMAP bmp = load(c.bytes);
        ASSERT_EQ(bmp != nullptr, c.loads)
            << std::string(c.bytes.begin(), c.bytes.begin() + std::min<size_t>(6, c.bytes.size()));
        if (bmp) {
            EXPECT_EQ(bitmap_color_depth(bmp.get()), 8);
            EXPECT_EQ(row(bmp.get(), 0, 0, 5), pixels);
        }
    }
    EXPECT_EQ(read_gif_bitmap(folder.file("missing.gif").c_str(), nullptr), nullptr);
}

TEST_F(GifFixture, ColourTablesFillOnlyTheEntriesTheyHold)
{
    std::vector<COLOUR> global = grey_table(16);
    // None of these divides evenly by 4, so the entry tells rounding down from rounding to
    // nearest: 255 / 4 is 63.75 and must give 63, 130 / 4 is 32.5 and must give 32.
    global[0] = {255, 130, 3};
    const std::vector<COLOUR> local = {{8, 9, 10}, {252, 253, 254}, {7, 6, 5}, {4, 100, 200}};
    struct Case {
        const char* name;
        bool with_local;
    };
    for (const Case c : {Case{"global only", false}, Case{"then a local table", true}}) {
        BYTES bytes = gif_header("89a", 4, 1, global) +
                      gif_image(0, 0, 4, 1, false, c.with_local ? local : std::vector<COLOUR>{}, 2,
                                root_codes(2, {0, 1, 2, 3}).sub_blocks()) +
                      BYTES{GIF_TRAILER};
        std::array<RGB, 256> pal = marked_palette();
        const std::array<RGB, 256> before = pal;
        OWNED_BITMAP bmp = load(bytes, pal.data());
        ASSERT_NE(bmp, nullptr) << c.name;
        // With both tables, entries 0 to 3 come from the local one, 4 to 15 keep the global
        // colours and 16 to 255 keep the caller's marks, so a table replaces only as many entries
        // as it has. The expected filler is the old one throughout.
        for (size_t i = 0; i < 256; ++i) {
            RGB expected = before[i];
            if (c.with_local && i < local.size())
                expected = RGB{uint8_t(local[i][0] / 4), uint8_t(local[i][1] / 4),
                               uint8_t(local[i][2] / 4), before[i].filler};
            else if (i < global.size())
                expected = RGB{uint8_t(global[i][0] / 4), uint8_t(global[i][1] / 4),
                               uint8_t(global[i][2] / 4), before[i].filler};
            EXPECT_TRUE(same_rgb(pal[i], expected)) << c.name << ": entry " << i;
        }
        if (!c.with_local) {
            EXPECT_EQ(pal[0].r, 63);  // 255 / 4
            EXPECT_EQ(pal[0].g, 32);  // 130 / 4
            EXPECT_EQ(pal[0].b, 0);   // 3 / 4
        }
    }
}

TEST_F(GifFixture, ExtensionsHaveNoEffect)
{
    // Colour 5 marked transparent is drawn like any other colour.
    const std::vector<int> pixels = {5, 1, 5, 7, 0, 5};
    const BYTES image = gif_image(0, 0, 6, 1, false, {}, 3, root_codes(3, pixels).sub_blocks());
    const BYTES plain = gif_header("89a", 6, 1, grey_table(8)) + image + BYTES{GIF_TRAILER};
    const BYTES dressed = gif_header("89a", 6, 1, grey_table(8)) + gif_comment("before") +
                          gif_graphic_control(5) + image + gif_comment("after") +
                          BYTES{GIF_TRAILER};
    OWNED_BITMAP a = load(plain), b = load(dressed);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(row(b.get(), 0, 0, 6), pixels);
    EXPECT_EQ(all_pixels(a.get()), all_pixels(b.get()));
}

TEST_F(GifFixture, ImagesLandOnTheLogicalScreenAndTheLaterWins)
{
    // A 100x50 image at (10, 20) on 320x200, then a 30x10 one at (100, 60)
    // that overlaps its corner.
    // The first image's codes start with one clear code or two (the second
    // changes nothing), whichever keeps its end code off a byte boundary.
    auto image_codes = [](int clear_codes) {
        LZW_CODES codes(3);
        for (int i = 0; i < clear_codes; ++i) codes.put(codes.clear_code());
        for (int i = 0; i < 100 * 50; ++i) codes.put(7);
        codes.put(codes.end_code());
        return codes;
    };
    LZW_CODES first = image_codes(1);
    // One clear code gives 56008 bits, exactly 7001 bytes: 4 for the clear code, 20460 for the
    // 2039 roots written before the width reaches 12, 35532 for the other 2961 and 12 for the end
    // code. A second clear code adds 4 bits, which moves the end inside a byte. Otherwise the
    // loader would take the second image's introducer and not draw it, as
    // EndCodeOnAByteBoundaryTakesTheNextByteAtOnce shows.
    if (first.bits() % 8 == 0) first = image_codes(2);
    LZW_CODES second = root_codes(3, std::vector<int>(30 * 10, 3));
    ASSERT_NE(first.bits() % 8, 0u) << "the first end code must not end on a byte boundary";
    BYTES bytes = gif_header("87a", 320, 200, grey_table(8)) +
                  gif_image(10, 20, 100, 50, false, {}, 3, first.sub_blocks()) +
                  gif_image(100, 60, 30, 10, false, {}, 3, second.sub_blocks()) +
                  BYTES{GIF_TRAILER};
    OWNED_BITMAP bmp = load(bytes);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->w, 320);
    ASSERT_EQ(bmp->h, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int expected = 0;
            if (x >= 10 && x < 110 && y >= 20 && y < 70) expected = 7;
            // This check comes second so that the later image wins the shared corner, x 100 to 109
            // and y 60 to 69; anything outside both images stays 0.
            if (x >= 100 && x < 130 && y >= 60 && y < 70) expected = 3;
            ASSERT_EQ(getpixel(bmp.get(), x, y), expected) << x << "," << y;
        }
}

TEST_F(GifFixture, EndCodeOnAByteBoundaryTakesTheNextByteAtOnce)
{
    std::vector<int> first_pixels = {1, 2, 3};
    LZW_CODES first = codes_ending_on_byte(2, first_pixels, 1);
    ASSERT_EQ(first.bits() % 8, 0u);
    const int n = int(first_pixels.size());
    const BYTES screen = gif_header("89a", n, 2, grey_table(4));
    const BYTES image1 = gif_image(0, 0, n, 1, false, {}, 2, first.sub_blocks());
    const BYTES image2 = gif_image(0, 1, 3, 1, false, {}, 2, root_codes(2, {2, 2, 2}).sub_blocks());
    // The byte taken after the end code is the next block's introducer
    // (the zero-length terminator having been read as a sub-block length).
    struct Case {
        const char* name;
        BYTES bytes;
        bool second_drawn;
    };
    // In the third case the byte taken is the second image's 0x2C, so nothing marks its start any
    // more and row 1 stays 0. In the fourth it is the comment's 0x21; the remaining comment bytes
    // include no 0x2C, 0x21 or 0x3B, which a new text here must also avoid, and the 0x2C of image2
    // is then met intact.
    const Case cases[] = {
        {"last image, then the trailer", screen + image1 + BYTES{GIF_TRAILER}, false},
        {"last image, file ends after its terminator", screen + image1, false},
        {"an image follows: it loses its introducer", screen + image1 + image2 + BYTES{GIF_TRAILER},
         false},
        {"a comment follows: its bytes are passed over and the next image is drawn",
         screen + image1 + gif_comment("skip me") + image2 + BYTES{GIF_TRAILER}, true},
    };
    for (const Case& c : cases) {
        OWNED_BITMAP bmp = load(c.bytes);
        ASSERT_NE(bmp, nullptr) << c.name;
        EXPECT_EQ(row(bmp.get(), 0, 0, n), first_pixels) << c.name;
        const std::vector<int> second = c.second_drawn ? std::vector<int>{2, 2, 2}
                                                       : std::vector<int>{0, 0, 0};
        EXPECT_EQ(row(bmp.get(), 1, 0, 3), second) << c.name;
    }
}

TEST_F(GifFixture, SecondImageIsDrawnWhenTheFirstEndsInsideAByte)
{
    // The same pair of images as above, with the first ending mid-byte.
    LZW_CODES first = root_codes(3, {1, 2, 3});
    // Clear code, three roots and end code take 4 bits each, 20 in all, so the end code stops in
    // the middle of the third byte. With min code size 2 the same pixels would end at bit 16.
    ASSERT_NE(first.bits() % 8, 0u);
    BYTES bytes = gif_header("89a", 3, 2, grey_table(4)) +
                  gif_image(0, 0, 3, 1, false, {}, 3, first.sub_blocks()) +
                  gif_image(0, 1, 3, 1, false, {}, 2, root_codes(2, {2, 2, 2}).sub_blocks()) +
                  BYTES{GIF_TRAILER};
    OWNED_BITMAP bmp = load(bytes);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(row(bmp.get(), 1, 0, 3), (std::vector<int>{2, 2, 2}));
}

TEST_F(GifFixture, CodeEqualToTheNextFreeCodeIsOldStringPlusItsFirstPixel)
{
    struct Case {
        std::vector<int> codes;  // after the clear code, before the end code
        std::vector<int> pixels;
    };
    // Min code size 2: the first free code is 6.
    const Case cases[] = {
        {{1, 6, 6}, {1, 1, 1, 1, 1}},           // 6 = "1 1" being defined, then used
        {{2, 6, 7}, {2, 2, 2, 2, 2, 2}},        // 7 = "2 2" + 2
        {{1, 3, 6, 8}, {1, 3, 1, 3, 1, 3, 1}},  // 6 = "1 3", 7 = "3 1"; 8 = "1 3" + 1, at 4 bits
        {{0, 2, 6, 8, 9}, {0, 2, 0, 2, 0, 2, 0, 0, 2, 0, 0}},  // 8 = "0 2 0"; 9 = "0 2 0" + 0
    };
    // Such a code arrives before its entry exists, so the decoder must build it from the previous
    // string. In the last case 8 comes after 6 = "0 2" and so means 0 2 0, and 9 comes after 8 and
    // means 0 2 0 0.
    for (const Case& c : cases) {
        LZW_CODES codes(2);
        codes.put(codes.clear_code());
        for (int code : c.codes) codes.put(code);
        codes.put(codes.end_code());
        const int n = int(c.pixels.size());
        OWNED_BITMAP bmp = load(gif_header("89a", n + 2, 1, grey_table(4)) +
                                gif_image(0, 0, n + 2, 1, false, {}, 2, codes.sub_blocks()) +
                                BYTES{GIF_TRAILER});
        ASSERT_NE(bmp, nullptr);
        std::vector<int> expected = c.pixels;
        expected.insert(expected.end(), {0, 0});  // nothing more is drawn
        EXPECT_EQ(row(bmp.get(), 0, 0, n + 2), expected) << "case " << &c - cases;
    }
}

TEST_F(GifFixture, FullTableKeepsTwelveBitCodesUntilAClearCode)
{
    // Min code size 2: roots 0-3, clear 4, end 5, entries from 6. A root
    // after each root defines an entry, so 4090 roots after the first fill
    // the table; entry 6 + i then holds the pixels i and i + 1.
    auto root = [](int i) { return (i * 7 + i / 5) % 4; };
    constexpr int roots = 4091;
    LZW_CODES codes(2);
    codes.put(codes.clear_code());
    std::vector<int> expected;
    for (int i = 0; i < roots; ++i) {
        codes.put(root(i));
        expected.push_back(root(i));
    }
    ASSERT_EQ(codes.next_free_code(), 4096);
    ASSERT_EQ(codes.width(), 12);
    // Full: 12-bit codes, nothing redefined. 4095 is the last entry made.
    for (int entry : {4095, 6, 1000, 3, 4095}) {
        codes.put(entry);
        // Codes 0 to 3 are roots and give one pixel. 4095 gives root(4089) and root(4090), the
        // last two sent; it comes again at the end to show that the codes in between left the
        // table unchanged.
        if (entry < 4) {
            expected.push_back(entry);
        } else {
            expected.push_back(root(entry - 6));
            expected.push_back(root(entry - 5));
        }
    }
    // After a clear code: 3-bit codes and a table that starts again.
    codes.put(codes.clear_code());
    // put() wrote the clear code at 12 bits and then went back to 3. Entry 6 was 0 3 in the full
    // table, so a decoder that kept old entries would draw that instead of 1 2.
    for (int code : {1, 2, 6}) codes.put(code);  // 6 is now "1 2"
    expected.insert(expected.end(), {1, 2, 1, 2});
    codes.put(codes.end_code());

    constexpr int width = 64;
    const int height = int(expected.size() + width - 1) / width;
    OWNED_BITMAP bmp = load(gif_header("89a", width, height, grey_table(4)) +
                            gif_image(0, 0, width, height, false, {}, 2, codes.sub_blocks()) +
                            BYTES{GIF_TRAILER});
    ASSERT_NE(bmp, nullptr);
    std::vector<int> got = all_pixels(bmp.get());
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
}

TEST_F(GifFixture, EndOfFileStandsInForTheTrailer)
{
    const std::vector<int> pixels = {3, 1, 2, 2, 0, 1, 3};
    const BYTES with_trailer = one_image_file("89a", pixels);
    struct Case {
        const char* name;
        size_t cut;  // bytes left off the end
    };
    for (const Case c : {Case{"no trailer", 1}, Case{"no terminator, no trailer", 2}}) {
        const BYTES bytes(with_trailer.begin(), with_trailer.end() - long(c.cut));
        OWNED_BITMAP bmp = load(bytes);
        ASSERT_NE(bmp, nullptr) << c.name;
        EXPECT_EQ(row(bmp.get(), 0, 0, 7), pixels) << c.name;
    }
}

TEST_F(GifFixture, FileCutAnywhereKeepsThePixelsDecodedBeforeTheCut)
{
    // One plain image filling the screen, so decoding order is row order.
    constexpr int w = 23, h = 9;
    std::vector<int> pixels;
    for (int i = 0; i < w * h; ++i) pixels.push_back((i * 37 + i / 11) % 256);
    std::vector<COLOUR> table = grey_table(256);
    // The 209 codes of 9 bits need 236 bytes, which blocks of at most 40 split into six, so the
    // cuts also fall on sub-block lengths and between blocks.
    const BYTES whole = gif_header("89a", w, h, table) +
                        gif_image(0, 0, w, h, false, {}, 8, root_codes(8, pixels).sub_blocks(40)) +
                        BYTES{GIF_TRAILER};
    constexpr size_t header = 10;  // "GIF89a" and the screen size
    size_t longest_partial = 0;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        OWNED_BITMAP bmp = load(BYTES(whole.begin(), whole.begin() + long(cut)));
        // The screen size is the last thing a bitmap needs: ten bytes give a blank one, even
        // without the flags and the colour table, while nine give null.
        ASSERT_EQ(bmp != nullptr, cut >= header) << "cut at " << cut;
        if (!bmp) continue;
        const std::vector<int> got = all_pixels(bmp.get());
        // Counts the leading pixels that agree with the source; from the first that differs,
        // everything must still be 0. Source pixels that are 0 themselves, such as pixel 0, agree
        // even when they were not decoded, so the count can exceed the number decoded.
        size_t same = 0;
        while (same < got.size() && got[same] == pixels[same]) ++same;
        for (size_t i = same; i < got.size(); ++i)
            ASSERT_EQ(got[i], 0) << "cut at " << cut << ", pixel " << i;
        if (same < got.size()) longest_partial = std::max(longest_partial, same);
    }
    // Cuts inside the data gave partial images, not just empty ones.
    EXPECT_GT(longest_partial, size_t(w * h / 2));
}

TEST_F(GifFixture, InterlacedRowsComeInFourPasses)
{
    struct Case {
        int height;
        std::vector<int> rows;  // the image rows, in the order the data fills them
    };
    // The passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. Height 5 gives 0, then 4,
    // then 2, then 1 and 3; in the shorter images a pass whose first row is past the end must be
    // left out.
    const Case cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {5, {0, 4, 2, 1, 3}},
        {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
        {12, {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9, 11}},
    };
    for (const Case& c : cases) {
        // Data row k is two pixels of value k, on an image at (1, 2).
        std::vector<int> pixels;
        for (int k = 0; k < c.height; ++k) pixels.insert(pixels.end(), {k, k});
        OWNED_BITMAP bmp = load(
            gif_header("89a", 4, c.height + 3, grey_table(16)) +
            gif_image(1, 2, 2, c.height, true, {}, 4, root_codes(4, pixels).sub_blocks()) +
            BYTES{GIF_TRAILER});
        ASSERT_NE(bmp, nullptr);
        for (int k = 0; k < c.height; ++k)
            EXPECT_EQ(row(bmp.get(), 2 + c.rows[size_t(k)], 1, 2), (std::vector<int>{k, k}))
                << "height " << c.height << ", data row " << k;
    }
}

TEST_F(GifFixture, PixelsBeyondTheImageGoOnDownTheRowsBelowIt)
{
    struct Case {
        const char* name;
        bool interlaced;
        int height;
        std::vector<int> extra_rows;  // screen rows the rows of surplus pixels land on
    };
    // The interlaced image has rows 0, 2 and 1 filled in that order; the last pass is then at row
    // 1 with step 2, so surplus pixels go to rows 3 and 5 and row 4 is skipped.
    const Case cases[] = {
        {"plain: on at step 1", false, 2, {2, 3}},
        {"interlaced: on at the last pass's step 2", true, 3, {3, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int> pixels(size_t(2 * c.height), 1);
        pixels.insert(pixels.end(), {2, 2, 3, 3});
        OWNED_BITMAP bmp = load(
            gif_header("89a", 3, 8, grey_table(4)) +
            gif_image(0, 0, 2, c.height, c.interlaced, {}, 2, root_codes(2, pixels).sub_blocks()) +
            BYTES{GIF_TRAILER});
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(row(bmp.get(), c.extra_rows[0], 0, 3), (std::vector<int>{2, 2, 0})) << c.name;
        EXPECT_EQ(row(bmp.get(), c.extra_rows[1], 0, 3), (std::vector<int>{3, 3, 0})) << c.name;
    }
}

TEST_F(GifFixture, OtherColourDepthsGetAConvertedCopy)
{
    std::vector<COLOUR> table = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {40, 80, 252}};
    const BYTES bytes = gif_header("89a", 4, 1, table) +
                        gif_image(0, 0, 4, 1, false, {}, 2,
                                  root_codes(2, {3, 2, 1, 0}).sub_blocks()) +
                        BYTES{GIF_TRAILER};
    struct Case {
        int depth;
        bool with_palette;
    };
    for (const Case c : {Case{16, true}, Case{16, false}, Case{32, true}, Case{8, true}}) {
        set_color_depth(c.depth);
        std::array<RGB, 256> pal = marked_palette();
        OWNED_BITMAP bmp = load(bytes, c.with_palette ? pal.data() : nullptr);
        // The depth is a global setting of the library, so it goes back to 8 before the first
        // assertion, which could leave the test early and pass the wrong depth on to later tests.
        set_color_depth(8);
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(bitmap_color_depth(bmp.get()), c.depth);
        // At 8 bits a pixel is a palette index, not a colour, so only the depth is compared.
        if (c.depth == 8) continue;
        // Each pixel shows its file colour, to the precision of the depth
        // (the palette keeps 6 bits, 16-bit pixels 5 or 6).
        for (int x = 0; x < 4; ++x) {
            const COLOUR& want = table[size_t(3 - x)];
            const int p = getpixel(bmp.get(), x, 0);
            // The margin covers the lost low bits: blue 252 is kept as 63, the top 6-bit level,
            // which can come back as 255.
            EXPECT_NEAR(getr_depth(c.depth, p), want[0], 12) << c.depth << " bits, x " << x;
            EXPECT_NEAR(getg_depth(c.depth, p), want[1], 12) << c.depth << " bits, x " << x;
            EXPECT_NEAR(getb_depth(c.depth, p), want[2], 12) << c.depth << " bits, x " << x;
        }
    }
}

TEST_F(GifFixture, DatafileObjectsLoadByNameWithoutRegardToCase)
{
    const std::string file = ZENTROK_GIF_DATAFILE;
    // Without a slash rfind() returns npos, npos + 1 wraps to 0 and the whole path counts as the
    // name. The folder part keeps its case, because only the file name is matched freely here.
    const std::string folder_part = file.substr(0, file.rfind('/') + 1);
    std::string name_part = file.substr(folder_part.size());
    for (char& ch : name_part)
        ch = char(islower(static_cast<unsigned char>(ch)) ? toupper(ch) : tolower(ch));
    const std::string object = folder_part + name_part + "#" + ZENTROK_GIF_DATAFILE_OBJECT;
    OWNED_BITMAP from_datafile(read_gif_bitmap(object.c_str(), nullptr));
    OWNED_BITMAP from_file(read_gif_bitmap(ZENTROK_GIF_DATAFILE_SOURCE, nullptr));
    ASSERT_NE(from_datafile, nullptr) << object;
    ASSERT_NE(from_file, nullptr);
    EXPECT_TRUE(pixels_of(from_datafile.get()) == pixels_of(from_file.get()));
}
