/*
 * Gives each game test a fresh start, plants chosen numbers in the random sequence the game draws
 * from, and reads results back from the screen's pixels. A planted number is addressed by its
 * position in the sequence, so it must be set before the game reaches that draw.
 */
#include "game_fixture.h"

#include <sstream>

#include "shell/startup.h"

namespace game_test {

namespace {
constexpr int kStatusRows = 8;  // the built-in font's height

// At namespace scope because gtest builds a new fixture object for each test, while the images are
// loaded once per process.
bool stubs_loaded = false;
}  // namespace

void GameTest::SetUp()
{
    harness::reset();
    harness::start_graphics();
    if (!stubs_loaded) harness::load_stub_resources();
    stubs_loaded = true;
    hiscore_reset(hall_of_fame);
    harness::place_random(0);
}

void GameTest::TearDown() { harness::reset(); }

void GameTest::place_star(int i, long x, long y)
{
    harness::set_draw(2 * i, x);
    harness::set_draw(2 * i + 1, y);
}

void GameTest::calm_stars()
{
    for (int i = 0; i < kStarCount; ++i) place_star(i, 20 + 30 * i, 0);
}

void GameTest::set_alien_height(long y) { harness::set_draw(kAlienHeightDraw, y); }

void GameTest::set_next_roll(bool bomb)
{
    // The count of draws made is also the index of the next one: after 21 draws, number 21 is
    // discarded and 22 is the roll.
    long discarded = harness::random_draws();
    harness::set_draw(discarded + 1, bomb ? kBombRoll : 0);
}

void GameTest::keep_alive() { harness::hold(KEY_F1); }

std::string status_line_difference(const char* score_text, const char* lives_text,
                                   const char* ratio_text)
{
    struct Placed {
        const char* text;
        int x, colour;
    };
    const Placed texts[3] = {{score_text, 1, 15}, {lives_text, 126, 11}, {ratio_text, 210, 12}};
    BITMAP* expected = create_bitmap_ex(8, kScreenWidth, kStatusRows);
    clear(expected);
    for (const Placed& t : texts) textout_ex(expected, font_small, t.text, t.x, 0, t.colour, -1);
    std::ostringstream diff;
    for (int y = 0; y < kStatusRows; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int want = expected->line[y][x];
            int got = screen->line[y][x];
            bool text_colour = got == 15 || got == 11 || got == 12;
            // Where no text belongs, colours other than the three text colours pass, so a star at
            // the top is no difference.
            if ((want != 0 && got != want) || (want == 0 && text_colour))
                diff << "(" << x << "," << y << ") want " << want << " got " << got << "; ";
        }
    destroy_bitmap(expected);
    return diff.str();
}

int lowest_row(int colour, int x)
{
    for (int y = 199; y >= kStatusRows; --y)
        if (harness::screen_pixel(x, y) == colour) return y;
    return -1;
}

bool screen_has(int colour)
{
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x)
            if (screen->line[y][x] == colour) return true;
    return false;
}

}  // namespace game_test
