#include "screen_test.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "hiscore/hiscore.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace screen_test {

Bitmap copy_of(const BITMAP* src)
{
    BITMAP* b = create_bitmap_ex(8, src->w, src->h);
    blit(const_cast<BITMAP*>(src), b, 0, 0, 0, 0, src->w, src->h);
    return Bitmap(b);
}

int differing_pixels(const BITMAP* actual, const BITMAP* expected, const std::string& name)
{
    // A size mismatch gives -1, so a test that expects 0 fails and the loops cannot read past the
    // smaller bitmap; no pictures are saved then.
    if (actual->w != expected->w || actual->h != expected->h) return -1;
    int n = 0;
    for (int y = 0; y < actual->h; ++y)
        for (int x = 0; x < actual->w; ++x)
            if (actual->line[y][x] != expected->line[y][x]) ++n;
    const char* dir = std::getenv("ZENTROK_PICTURES_DIR");
    if (dir && !name.empty()) {
        const std::string base = std::string(dir) + "/" + name;
        save_bitmap((base + ".actual.bmp").c_str(), const_cast<BITMAP*>(actual), default_palette);
        save_bitmap((base + ".expected.bmp").c_str(), const_cast<BITMAP*>(expected),
                    default_palette);
    }
    return n;
}

FONT* tall_font(int scale)
{
    static std::map<int, FONT*> made;
    // A reference to the map's own slot, so the assignment at the end fills the cache and the next
    // call with this scale returns early.
    FONT*& f = made[scale];
    if (f) return f;
    // The library's font-from-bitmap layout: one row of cells framed in
    // colour 255, the first cell for the blank, then every code after it.
    constexpr int kFirst = ' ', kLast = '~', kGlyphW = 8, kGlyphH = 8;
    const int cell_h = kGlyphH * scale;
    const int cells = kLast - kFirst + 1;
    Bitmap sheet(create_bitmap_ex(8, cells * (kGlyphW + 1) + 1, cell_h + 2));
    Bitmap glyph(create_bitmap_ex(8, kGlyphW, kGlyphH));
    clear_to_color(sheet.get(), 255);
    for (int i = 0; i < cells; ++i) {
        const char text[2] = {char(kFirst + i), 0};
        clear(glyph.get());
        textout_ex(glyph.get(), font, text, 0, 0, 1, 0);
        // A cell is 8 pixels plus 1 of frame: the blank starts at x 1, the next code at 10, and 95
        // cells need a sheet 95 * 9 + 1 = 856 wide.
        const int x0 = i * (kGlyphW + 1) + 1;
        stretch_blit(glyph.get(), sheet.get(), 0, 0, kGlyphW, kGlyphH, x0, 1, kGlyphW, cell_h);
    }
    f = grab_font_from_bitmap(sheet.get());
    return f;
}

int times_played(const SAMPLE* sample)
{
    int n = 0;
    for (const auto& e : harness::sounds) n += e.sample == sample;
    return n;
}

std::vector<const SAMPLE*> played()
{
    std::vector<const SAMPLE*> v;
    for (const auto& e : harness::sounds) v.push_back(e.sample);
    return v;
}

void type_keys(std::vector<int> keys, std::function<void(size_t)> before)
{
    // Shared because std::function may copy the lambda, and a copy must go on from the same key.
    auto next = std::make_shared<size_t>(0);
    harness::on_tick = [keys = std::move(keys), before = std::move(before), next](long) {
        if (*next >= keys.size() || harness::keys_waiting() > 0) return;
        if (before) before(*next);
        const int k = keys[(*next)++];
        harness::press(k >> 8, k & 0xFF);
    };
}

void ScreenTest::SetUp()
{
    harness::reset();
    harness::start_graphics();
    harness::load_stub_resources();
    // A screen that waits for a key the script never sends ends here.
    harness::tick_limit = 200000;
    hiscore_reset(hall_of_fame);
}

void ScreenTest::TearDown() { EXPECT_FALSE(harness::timed_out()) << "the screen waited for ever"; }

}  // namespace screen_test
