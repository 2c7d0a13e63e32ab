// Bytes no encoder writes: the decoder must stay inside its table, its
// string buffer and its bitmap, end, and return a bitmap or null. Run under
// AddressSanitizer and UndefinedBehaviorSanitizer as well (the sanitized
// test program), where a stray read or write fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif_bytes.h"
#include "loaders/gif_loader.h"
#include "loaders_test_support.h"

namespace {
struct GifHostile : ::testing::Test {
    static void SetUpTestSuite() { start_library(); }
    TEMP_FOLDER folder;
    OWNED_BITMAP load(const BYTES& bytes)
    {
        write_file(folder.file("hostile.gif"), bytes);
        return OWNED_BITMAP(read_gif_bitmap(folder.file("hostile.gif").c_str(), nullptr));
    }
};

BYTES codes_at(int min_code_size, std::initializer_list<int> codes)
{
    LZW_CODES c(min_code_size);
    for (int code : codes) c.put(code);
    return c.sub_blocks();
}

bool all_zero(const BITMAP* bmp)
{
    for (int v : pixels_of(bmp).at)
        if (v != 0) return false;
    return true;
}

const BYTES small_screen = gif_header("89a", 16, 16, grey_table(4));
}  // namespace

TEST_F(GifHostile, MinimumCodeSizesOutsideTwoToEightEndTheFile)
{
    // Nothing of such an image is drawn, nor of any image after it.
    const BYTES valid_after = gif_image(0, 0, 2, 1, false, {}, 2, codes_at(2, {4, 1, 1, 5}));
    for (int m : {0, 1, 9, 11, 12, 13, 255}) {
        BYTES data = {3, 0xFF, 0xFF, 0xFF, 0};
        OWNED_BITMAP bmp = load(small_screen + gif_image(0, 0, 4, 4, false, {}, m, data) +
                                valid_after + BYTES{GIF_TRAILER});
        ASSERT_NE(bmp, nullptr) << "min code size " << m;
        EXPECT_TRUE(all_zero(bmp.get())) << "min code size " << m;
    }
}

TEST_F(GifHostile, UndefinedAndStaleCodesStayInsideTheTable)
{
    struct Case {
        const char* name;
        BYTES bytes;
    };
    // An image that defines many entries, for the ones after it to find.
    std::vector<int> many;
    for (int i = 0; i < 3000; ++i) many.push_back(i % 3);
    LZW_CODES filler(2);
    filler.put(filler.clear_code());
    for (int p : many) filler.put(p);
    filler.put(filler.end_code());
    const BYTES definer = gif_image(0, 0, 16, 16, false, {}, 2, filler.sub_blocks());

    LZW_CODES self_loop(2);  // 7 above next free 6, then 7's entry points at itself
    for (int code : {4, 1, 7, 2, 7, 7, 7, 7, 7, 7, 7, 5}) self_loop.put(code);

    const Case cases[] = {
        {"first code never defined",
         small_screen + gif_image(0, 0, 16, 16, false, {}, 8, codes_at(8, {256, 400, 300, 257}))},
        {"first code is the end code",
         small_screen + gif_image(0, 0, 4, 4, false, {}, 2, codes_at(2, {4, 5}))},
        {"codes far above next free",
         small_screen +
             gif_image(0, 0, 16, 16, false, {}, 2, codes_at(2, {4, 1, 7, 7, 7, 3, 7, 5}))},
        {"prefix chain that loops",
         small_screen + gif_image(0, 0, 16, 16, false, {}, 2, self_loop.sub_blocks())},
        {"stale entries from an earlier image",
         small_screen + definer +
             gif_image(0, 0, 16, 16, false, {}, 2, codes_at(2, {4, 7, 7, 6, 15, 14, 5}))},
        {"stale entries under a larger code size",
         small_screen + definer +
             gif_image(0, 0, 16, 16, false, {}, 8, codes_at(8, {256, 488, 258, 300, 511, 257}))},
        {"stale entries from an earlier call",
         small_screen + gif_image(0, 0, 16, 16, false, {}, 5, codes_at(5, {32, 50, 10, 63, 33}))},
        {"only clear codes", small_screen + gif_image(0, 0, 4, 4, false, {}, 2,
                                                      codes_at(2, {4, 4, 4, 4, 4, 4, 4, 4, 5}))},
    };
    for (const Case& c : cases) {
        OWNED_BITMAP bmp = load(c.bytes + BYTES{GIF_TRAILER});
        EXPECT_NE(bmp, nullptr) << c.name;
    }
}

TEST_F(GifHostile, StaleEntriesCannotMakeStringsLongerThanTheBuffer)
{
    // Image A: every code the one being defined, so each string is one
    // longer than the last; entry 4095 ends 4091 pixels long.
    LZW_CODES a(2);
    a.put(a.clear_code());
    a.put(0);
    while (a.next_free_code() < 4096) a.put(a.next_free_code());
    a.put(a.end_code());
    // Image B starts the same way, then reads A's entry 4095 before it is
    // redefined and chains new entries onto it, each one pixel longer:
    // past the 4096 pixels the string buffer holds.
    LZW_CODES b(2);
    b.put(b.clear_code());
    b.put(0);
    while (b.next_free_code() < 3000) b.put(b.next_free_code());
    b.put(4095);
    b.put(6);
    const int long_entry = b.next_free_code() - 1;
    b.put(long_entry);
    for (int i = 0; i < 8; ++i) b.put(b.next_free_code());
    b.put(b.end_code());
    // (The comment keeps image B whole should A's end code end on a byte
    // boundary: then the comment's introducer is the byte lost.)
    OWNED_BITMAP bmp = load(small_screen + gif_image(0, 0, 16, 16, false, {}, 2, a.sub_blocks()) +
                            gif_comment("B follows") +
                            gif_image(0, 0, 16, 16, false, {}, 2, b.sub_blocks()) +
                            BYTES{GIF_TRAILER});
    EXPECT_NE(bmp, nullptr);
}

TEST_F(GifHostile, ImageRectanglesAndScreensOfAnySize)
{
    struct Case {
        const char* name;
        BYTES bytes;
        bool loads;
    };
    const BYTES pixels = codes_at(2, {4, 1, 2, 3, 1, 2, 3, 1, 2, 3, 5});
    const Case cases[] = {
        {"image far outside the small_screen",
         small_screen + gif_image(65000, 65000, 500, 500, true, {}, 2, pixels), true},
        {"image of width 0", small_screen + gif_image(1, 1, 0, 3, false, {}, 2, pixels), true},
        {"image of height 0", small_screen + gif_image(1, 1, 3, 0, true, {}, 2, pixels), true},
        {"small_screen of width 0", gif_header("89a", 0, 10, {}), false},
        {"small_screen of height 0", gif_header("89a", 10, 0, {}), false},
        {"small_screen too large to allocate", gif_header("89a", 65535, 65535, {}), false},
        {"small_screen of one long row",
         gif_header("89a", 65535, 1, {}) + gif_image(65530, 0, 10, 1, false, {}, 2, pixels), true},
        // Just under INT_MAX pixels: 2.1 GB for one picture.
        {"small_screen of 65535x32767", gif_header("89a", 65535, 32767, {}), false},
        {"small_screen at the pixel cap", gif_header("89a", 4096, 4096, {}), true},
        {"small_screen one row over the cap", gif_header("89a", 4096, 4097, {}), false},
    };
    for (const Case& c : cases) {
        OWNED_BITMAP bmp = load(c.bytes + BYTES{GIF_TRAILER});
        EXPECT_EQ(bmp != nullptr, c.loads) << c.name;
    }
}

TEST_F(GifHostile, FilesThatEndInsideABlock)
{
    const BYTES image = gif_image(0, 0, 4, 1, true, grey_table(4), 2,
                                  codes_at(2, {4, 1, 2, 3, 0, 5}));
    const BYTES control = gif_graphic_control(3);
    const BYTES comment = gif_comment("a comment");
    struct Case {
        const char* name;
        BYTES bytes;
    };
    const Case cases[] = {
        {"inside the global colour table", BYTES(small_screen.begin(), small_screen.end() - 4)},
        {"inside a graphic control extension",
         small_screen + BYTES(control.begin(), control.begin() + 4)},
        {"inside a comment", small_screen + BYTES(comment.begin(), comment.begin() + 5)},
        {"after an extension label", small_screen + BYTES{0x21, 0xFE}},
        {"inside an image descriptor", small_screen + BYTES(image.begin(), image.begin() + 6)},
        {"inside a local colour table", small_screen + BYTES(image.begin(), image.begin() + 14)},
        {"after the minimum code size", small_screen + BYTES(image.begin(), image.begin() + 23)},
        {"after a sub-block length", small_screen + BYTES(image.begin(), image.begin() + 24)},
    };
    for (const Case& c : cases) EXPECT_NE(load(c.bytes), nullptr) << c.name;
}

TEST_F(GifHostile, ZeroLengthSubBlockInsideTheData)
{
    // The data runs on through the zero-length block and past it.
    BYTES data = {2, 0x8C, 0x2D, 0, 0x3B, 0x2C, 0x21, 0xFF, 0xFF, 0};
    EXPECT_NE(load(small_screen + gif_image(0, 0, 16, 16, false, {}, 2, data) + BYTES{GIF_TRAILER}),
              nullptr);
}

TEST_F(GifHostile, ArbitraryBytesAfterAValidStart)
{
    // Pseudo-random tails after a small_screen, and a valid file with bytes
    // flipped. Each loads or fails without harm (the sanitized tree sees the
    // harm), and outside a sanitizer too the result is sound: null when the
    // file does not start "GIF" or its logical screen has no pixels, else
    // null or a bitmap the size of that screen, the same either way each
    // time. (The pixels of codes that the data never defined may differ:
    // they are what earlier images left in the decoder's table.)
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return uint8_t(state >> 16);
    };
    int bitmaps = 0;
    auto check = [&](const BYTES& bytes) {
        OWNED_BITMAP first = load(bytes);
        ASSERT_EQ(first == nullptr, load(bytes) == nullptr);
        const int w = bytes[6] | bytes[7] << 8, h = bytes[8] | bytes[9] << 8;
        const bool gif = bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
        if (!gif || w == 0 || h == 0) {
            EXPECT_EQ(first, nullptr) << "not a GIF, or a screen without pixels";
            return;
        }
        if (!first) return;
        ++bitmaps;
        EXPECT_EQ(first->w, w);
        EXPECT_EQ(first->h, h);
    };
    std::vector<int> pixels;
    for (int i = 0; i < 200; ++i) pixels.push_back(i % 4);
    LZW_CODES codes(2);
    codes.put(codes.clear_code());
    for (int p : pixels) codes.put(p);
    codes.put(codes.end_code());
    const BYTES valid = small_screen + gif_image(0, 0, 16, 16, true, {}, 2, codes.sub_blocks()) +
                        BYTES{GIF_TRAILER};
    for (int round = 0; round < 300; ++round) {
        BYTES bytes = small_screen;
        const int n = next() % 200;
        for (int i = 0; i < n; ++i)
            bytes.push_back(round % 3 == 0 ? uint8_t(0x2C + next() % 2) : next());
        check(bytes);
        BYTES flipped = valid;
        for (int i = 0; i < 1 + round % 5; ++i)
            flipped[size_t(next()) % flipped.size()] ^= uint8_t(1 << (next() % 8));
        check(flipped);
    }
    EXPECT_GT(bitmaps, 100) << "most of these files still give a picture";
}
