// What the loader tests share: the game library started as the harness
// starts it, and bitmaps and palettes in forms that compare and print.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/allegro312.h"

// Starts the game library without a display (once per process), colour
// depth 8.
void start_library();

// A palette whose every entry says which entry it is, so that entries a
// load leaves alone can be told apart.
std::array<RGB, 256> marked_palette();

struct PIXELS {
    int w = 0, h = 0;
    std::vector<int> at;  // row by row
    int operator()(int x, int y) const { return at[size_t(y) * size_t(w) + size_t(x)]; }
    bool operator==(const PIXELS& o) const { return w == o.w && h == o.h && at == o.at; }
};
PIXELS pixels_of(const BITMAP* bmp);

// Where two pixel sets differ first, for a failure message.
std::string first_difference(const PIXELS& a, const PIXELS& b);

bool same_rgb(const RGB& a, const RGB& b);

// Writes bytes to a file.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& path);

// A fresh folder under /tmp, removed with everything in it when the object
// goes.
struct TEMP_FOLDER {
    std::string path;
    TEMP_FOLDER();
    ~TEMP_FOLDER();
    TEMP_FOLDER(const TEMP_FOLDER&) = delete;
    TEMP_FOLDER& operator=(const TEMP_FOLDER&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

struct BITMAP_DONE {
    void operator()(BITMAP* bmp) const { destroy_bitmap(bmp); }
};
using OWNED_BITMAP = std::unique_ptr<BITMAP, BITMAP_DONE>;

// The characters of a text as bytes.
inline std::vector<uint8_t> BYTES_OF(const char* text)
{
    return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text));
}
