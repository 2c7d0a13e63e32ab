/*
 * Gives the loader tests their common ground: Allegro started in 8-bit colour, bytes moved to and
 * from files, and bitmaps copied into plain pixel arrays that can still be compared after the
 * bitmap is destroyed.
 */
#include "loaders_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

void start_library()
{
    ASSERT_EQ(allegro_init(), 0);
    set_color_depth(8);
}

// Red and green together number the entry, so no two are alike: entry 200 gets red 8 (200 % 64)
// and green 3 (200 / 64).
std::array<RGB, 256> marked_palette()
{
    std::array<RGB, 256> pal;
    for (int i = 0; i < 256; ++i) pal[size_t(i)] = RGB{uint8_t(i % 64), uint8_t(i / 64), 61, 0};
    return pal;
}

PIXELS pixels_of(const BITMAP* bmp)
{
    PIXELS p;
    p.w = bmp->w;
    p.h = bmp->h;
    p.at.reserve(size_t(p.w) * size_t(p.h));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.at.push_back(getpixel(const_cast<BITMAP*>(bmp), x, y));
    return p;
}

std::string first_difference(const PIXELS& a, const PIXELS& b)
{
    std::ostringstream s;
    // Sizes must match before the loops run, because they index b within a's bounds.
    if (a.w != b.w || a.h != b.h) {
        s << a.w << "x" << a.h << " against " << b.w << "x" << b.h;
        return s.str();
    }
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a(x, y) != b(x, y)) {
                s << "first at (" << x << ", " << y << "): " << a(x, y) << " against " << b(x, y);
                return s.str();
            }
    return "none";
}

bool same_rgb(const RGB& a, const RGB& b)
{
    // The filler byte counts too, so a loader that alters it is noticed.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.filler == b.filler;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEMP_FOLDER::TEMP_FOLDER()
{
    // A writable array, not a pointer to a literal: mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/zentrok-loaders-XXXXXX";
    path = mkdtemp(pattern);
}

TEMP_FOLDER::~TEMP_FOLDER() { std::filesystem::remove_all(path); }
