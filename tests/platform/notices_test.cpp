// The notices a player without a terminal is shown: when, for how long, and
// that they are drawn over the presented picture only, so that the window
// shows the game's own picture again, exactly, once they have gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <memory>

#include "harness.h"
#include "platform/internal/display/notice_present.h"
#include "platform/settings/key_hints.h"
#include "platform/overlay/notices.h"

namespace {
// Frees a bitmap through Allegro when its unique_ptr goes, which also covers a test that a failing
// ASSERT leaves early.
struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

struct Notices : ::testing::Test {
    void SetUp() override
    {
        allegro_init();
        notices_clear();
        // The title menu's line of keys has been shown its starts: the
        // notices alone go over the picture.
        const std::string counted = testing::TempDir() + "notices_test_first_starts";
        std::ofstream(counted) << kTitleHintStarts << "\n";
        title_hint_reset(counted);
    }
    void TearDown() override
    {
        notices_clear();
        title_hint_reset("");
    }
};

using Lines = std::vector<std::string>;
}  // namespace

// A notice stays up long enough to be read: six seconds of the title menu
// from the moment it first shows, and not a moment more.
TEST_F(Notices, TheTitleMenuShowsThemForSixSeconds)
{
    constexpr int64_t kSecond = 1000000000;
    const int64_t t0 = 5 * kSecond;
    notice_post("one");
    ASSERT_TRUE(notice_to_show(Screen::title_menu, t0));
    const struct {
        int64_t after_ns;
        bool shown;
    } cases[] = {
        {kSecond / 2, true},
        {3 * kSecond, true},
        {6 * kSecond - 1, true},
        {6 * kSecond, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after_ns);
        EXPECT_EQ(notice_to_show(Screen::title_menu, t0 + c.after_ns).has_value(), c.shown);
    }
}

TEST_F(Notices, EachIsShownOnceInTurnOverTheFirstSecondsOfTheTitleMenuThatFollowsIt)
{
    using Turn = std::optional<NoticeTurn>;
    notice_post("one");
    notice_post("two");
    notice_post("three");
    EXPECT_EQ(notice_to_show(Screen::none, 0), Turn{}) << "the text phase: not yet";
    const int64_t t0 = 1000;
    const struct {
        int64_t at;
        Turn turn;
    } seen[] = {
        {t0, NoticeTurn{0, 1, 3}},
        {t0 + kNoticeShowNs - 1, NoticeTurn{0, 1, 3}},
        {t0 + kNoticeShowNs, NoticeTurn{1, 2, 3}},
        {t0 + 3 * kNoticeShowNs - 1, NoticeTurn{2, 3, 3}},
        {t0 + 3 * kNoticeShowNs, Turn{}},
        {t0 + 4 * kNoticeShowNs, Turn{}},  // once
    };
    for (const auto& c : seen) EXPECT_EQ(notice_to_show(Screen::title_menu, c.at), c.turn) << c.at;

    // One posted in a game (a replay not saved) waits for the menu after it,
    // which shows it alone; leaving the menu early counts as shown.
    notice_post("four");
    EXPECT_EQ(notice_to_show(Screen::game, t0), Turn{});
    EXPECT_EQ(notice_to_show(Screen::title_menu, t0 + 5), (NoticeTurn{3, 1, 1}));
    EXPECT_EQ(notice_to_show(Screen::game, t0 + 6), Turn{});
    EXPECT_EQ(notice_to_show(Screen::title_menu, t0 + 7), Turn{});
    EXPECT_EQ(notices(), (Lines{"one", "two", "three", "four"})) << "all kept for the options";
}

TEST_F(Notices, LinesPastTheLastAreLeftOffWithDotsAndAMegabyteWordIsBrokenToFit)
{
    const struct {
        std::string text;
        size_t max_lines;
        bool cut;
    } cases[] = {
        {std::string(1 << 20, 'x'), 8, true},
        {std::string(1 << 20, ' '), 8, false},  // nothing to show
        {"word " + std::string(5000, 'y') + " end", 3, true},
        {std::string(200, 'z'), 100, false},  // all of it, broken
    };
    for (const auto& c : cases) {
        const Lines lines = notice_lines(c.text, font, 100, c.max_lines);
        EXPECT_LE(lines.size(), c.max_lines);
        for (const std::string& l : lines) EXPECT_LE(text_length(font, l.c_str()), 100) << l;
        std::string joined, words = c.text;
        for (const std::string& l : lines) joined += l;
        words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
        if (c.cut) {
            ASSERT_EQ(lines.size(), c.max_lines);
            EXPECT_EQ(lines.back().substr(lines.back().size() - 3), "...");
        } else {
            EXPECT_EQ(joined, words);
        }
    }
}

TEST_F(Notices, ALongNoticeIsWrappedToThePictureWithItsFoldersLeftOff)
{
    const std::string said =
        "/home/player/.config/zentrok/zentrok.cfg line 2: unknown setting "
        "'scael' (did you mean 'scale'?); the line is ignored";
    const Lines lines = notice_lines(said, font, 320 - 16);
    ASSERT_GE(lines.size(), 2u);
    // rfind with position 0 looks at the start of the line only, so this is a "starts with" test.
    EXPECT_EQ(lines[0].rfind("zentrok.cfg line 2: unknown setting", 0), 0u) << lines[0];
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(text_length(font, l.c_str()), 320 - 16) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    // Joined with single spaces, the lines must give back the text from the file name on: no word
    // lost, repeated or cut in two.
    EXPECT_EQ(joined, said.substr(said.find("zentrok.cfg")));
}

TEST_F(Notices, TheyGoOverThePresentedPictureAndTheGamesOwnPictureIsShownAgainAfter)
{
    PALETTE palette;
    // Palette components run from 0 to 63, hence the division by 4: entry 200 gets red 50 and
    // green 13.
    for (int i = 0; i < 256; ++i) palette[i] = RGB{uint8_t(i / 4), uint8_t(63 - i / 4), 20, 0};
    Bitmap picture(create_bitmap_ex(8, 320, 200));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture->line[y][x] = uint8_t(x + 3 * y);
    Bitmap kept(create_bitmap_ex(8, 320, 200));
    blit(picture.get(), kept.get(), 0, 0, 0, 0, 320, 200);
    // The presenter draws into the bitmap it was started with, so the caller has to hold the
    // returned pointer while presenting. Returning it moves the pointer only; the bitmap stays
    // where it is.
    auto window_of = [&](Presenter& p) {
        Bitmap w(create_bitmap_ex(32, 320, 200));
        presenter_start(p, w.get(), 320, 200, 1, false);
        presenter_set_palette(p, palette);
        return w;
    };
    // Compares the first rows of two 32-bit bitmaps of equal width, four bytes to a pixel.
    auto same = [](const BITMAP* a, const BITMAP* b, int rows) {
        for (int y = 0; y < rows; ++y)
            if (std::memcmp(a->line[y], b->line[y], size_t(a->w) * 4) != 0) return false;
        return true;
    };
    Presenter plain;
    Bitmap plain_window = window_of(plain);
    presenter_present(plain, picture.get());

    Presenter p;
    Bitmap window = window_of(p);
    NoticeCanvas canvas;
    notice_post("Scores not saved: no room");
    const RowBand with = present_with_notices(p, picture.get(), canvas, palette, Screen::title_menu,
                                              0);
    EXPECT_FALSE(with.empty());
    EXPECT_FALSE(same(window.get(), plain_window.get(), 40)) << "the notice shows at the top";
    for (int y = 0; y < 200; ++y)
        ASSERT_EQ(std::memcmp(picture->line[y], kept->line[y], 320), 0)
            << "the game's picture never holds the notice (row " << y << ")";

    // Gone: the rows it covered are sent again, as the game drew them.
    const RowBand after = present_with_notices(p, picture.get(), canvas, palette,
                                               Screen::title_menu, kNoticeShowNs);
    // The picture has not changed since the last call, yet the band must not be empty, or the
    // notice would stay in the window.
    EXPECT_FALSE(after.empty());
    EXPECT_TRUE(same(window.get(), plain_window.get(), 200));
    notice_canvas_free(canvas);
}
