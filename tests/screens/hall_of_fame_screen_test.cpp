#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "hiscore/hall_of_fame_screen.h"
#include "screen_test.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace {
struct HallOfFameScreen : screen_test::ScreenTest {
    HISCORE table[kHiscoreEntries];

    void SetUp() override
    {
        ScreenTest::SetUp();
        hiscore_reset(table);
    }

    // Presses a key at the given tick of the run, counted from the call.
    void press_at(std::vector<long> ticks)
    {
        harness::on_tick = [ticks](long now) {
            for (long t : ticks)
                if (now == t) harness::hold(KEY_SPACE);
        };
    }
};

void set_name(HISCORE& e, const char* text, size_t n) { std::memcpy(e.name, text, n); }

TEST_F(HallOfFameScreen, DrawsTheTableWithShadowsPlainNamesAndColours)
{
    // Glyphs 24 pixels high: each row's shadow reaches into the next row,
    // so the order of the passes shows.
    font_small = screen_test::tall_font(3);
    struct Row {
        const char* name;  // as the screen must show it
        int32_t score;
        int32_t ratio;
        const char* score_text;
        const char* ratio_text;
    };
    const Row rows[kHiscoreEntries] = {
        {"ZOE", 1234, 75, "1234", "75 %"},
        {"%s%n%d", 99, 100, "99", "100 %"},
        {"", 50, 0, "50", "0 %"},
        {"ABCDEFGHIJKLMNOP", 40, 12, "40", "12 %"},  // a field without a zero byte
        {"Anonymous", 0x58585858, 3, "1482184792", "3 %"},
        {"Anonymous", 0, 0, "0", "0 %"},
        {"Anonymous", 0, 0, "0", "0 %"},
        {"Anonymous", 0, 0, "0", "0 %"},
        {"Anonymous", -1, -5, "-1", "-5 %"},
        {"LAST", -2147483647 - 1, 0, "-2147483648", "0 %"},
    };
    for (int i = 0; i < kHiscoreEntries; ++i) {
        set_name(table[i], rows[i].name,
                 std::strlen(rows[i].name) + 1 > 16 ? 16 : std::strlen(rows[i].name) + 1);
        table[i].score = rows[i].score;
        table[i].ratio = rows[i].ratio;
    }
    // Leftover bytes behind a terminator are not shown.
    std::memcpy(table[0].name, "ZOE\0LEFTOVER", 12);
    // Row 4's score ("XXXX") follows row 3's full name field in memory.
    static_assert(offsetof(HISCORE, name) + 16 == sizeof(HISCORE),
                  "the next entry follows the name");

    auto expected = screen_test::copy_of(img_score);
    auto text = [&](const char* s, int x, int y, int c) {
        textout_ex(expected.get(), font_small, s, x, y, c, -1);
    };
    text("Hi-Score", 120, 0, 15);
    text("Name", 10, 20, 14);
    text("Score", 150, 20, 11);
    text("Kill ratio", 230, 20, 12);
    for (int i = 0; i < kHiscoreEntries; ++i) {
        const int y = 40 + 15 * i;
        text(rows[i].name, 12, y + 2, 0);
        text(rows[i].score_text, 162, y + 2, 0);
        text(rows[i].ratio_text, 242, y + 2, 0);
        text(rows[i].name, 10, y, 64 - i);
        text(rows[i].score_text, 160, y, 63 - i);
        text(rows[i].ratio_text, 240, y, 62 - i);
    }

    screen_test::Bitmap while_waiting;
    harness::on_wait = [&](int ticks) {
        if (ticks == 150) while_waiting = screen_test::copy_of(screen);
    };
    press_at({200});
    ASSERT_TRUE(harness::run([&] { show_hall_of_fame(table); }));

    ASSERT_TRUE(while_waiting);
    EXPECT_EQ(screen_test::differing_pixels(while_waiting.get(), expected.get(), "hall_of_fame"),
              0);
    // It returns with the table still shown, drawn through the back buffer.
    EXPECT_EQ(screen_test::differing_pixels(screen, expected.get(), "hall_of_fame_at_end"), 0);
    EXPECT_EQ(screen_test::differing_pixels(draw_target, expected.get(), "hall_of_fame_buffer"), 0);
}

TEST_F(HallOfFameScreen, StaysUp150TicksFromTheCallersResetThenTakesAKeyAndPauses)
{
    tick_count = 100;  // the caller reset the counter 100 ticks ago
    std::vector<long> waits;
    harness::on_wait = [&](int ticks) { waits.push_back(ticks); };
    // Two keys while the table must stay up, then one after.
    press_at({10, 49, 70});
    ASSERT_TRUE(harness::run([&] { show_hall_of_fame(table); }));

    EXPECT_EQ(waits, (std::vector<long>{150, 50}));
    ASSERT_EQ(harness::sounds.size(), 1u);
    EXPECT_EQ(harness::sounds[0].sample, snd_vyber);
    EXPECT_EQ(harness::sounds[0].time, 70);  // the key after the wait closed it
    EXPECT_EQ(harness::now(), 70 + 50);      // then the full closing pause
    EXPECT_EQ(tick_count, 50);
    EXPECT_EQ(harness::keys_waiting(), 0u);
    EXPECT_EQ(key[KEY_SPACE], 0);
}

TEST_F(HallOfFameScreen, AfterALongNameEntryItTakesTheFirstNewKeyAtOnce)
{
    tick_count = 5000;         // the name entry took long
    harness::hold(KEY_SPACE);  // the key that ended it: dropped
    press_at({3});
    ASSERT_TRUE(harness::run([&] { show_hall_of_fame(table); }));
    ASSERT_EQ(harness::sounds.size(), 1u);
    EXPECT_EQ(harness::sounds[0].time, 3);
    EXPECT_EQ(harness::now(), 3 + 50);
    EXPECT_EQ(harness::keys_waiting(), 0u);
}
}  // namespace
