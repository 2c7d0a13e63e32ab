// Shared pieces of the screen tests: a fixture with the graphics phase and
// stand-in resources, owned bitmaps, picture comparison and key scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "shell/screen_size.h"

namespace screen_test {

struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap copy_of(const BITMAP* src);

// The number of pixels in which two bitmaps of the same size differ. With
// ZENTROK_PICTURES_DIR set, both are saved there as <name>.actual.bmp and
// <name>.expected.bmp, in the VGA default palette, for a look.
int differing_pixels(const BITMAP* actual, const BITMAP* expected, const std::string& name);

// A stand-in font whose glyphs are the built-in font's stretched to the
// given number of times its height, so that text rows overlap as they do in
// the game's fonts. Made once per scale; lives to the end of the run.
FONT* tall_font(int scale);

// How many times the sample was played, and the samples in playing order.
int times_played(const SAMPLE* sample);
std::vector<const SAMPLE*> played();

inline int keypress(int scancode, int ascii = 0) { return scancode << 8 | (ascii & 0xFF); }

// Feeds the keypresses one at a time: each goes into the key buffer on the
// first tick that finds the buffer empty, which is when a screen waits in
// readkey. before(i) runs just before key i goes in, while the screen still
// shows what the keys before it did.
void type_keys(std::vector<int> keys, std::function<void(size_t)> before = nullptr);

// The graphics phase as start-up leaves it, with stand-in resources.
struct ScreenTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
};

}  // namespace screen_test
