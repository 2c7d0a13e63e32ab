// The name entry as the end of a game runs it, for a score that enters the
// hall of fame: the rules put the name at (100, 80) in colour 10, at most 13
// characters, "Anonymous" on Esc, and the entry into the table.
#include <ostream>
#include <string>
#include <vector>

#include "game/end_of_game.h"
#include "game/game.h"
#include "hiscore/hiscore.h"
#include "screen_test.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {
using screen_test::keypress;

constexpr int kX = 100;
constexpr int kY = 80;
constexpr int kColour = 10;
constexpr int kShowTicks = 150;  // the hall of fame's first wait, after the entry

// In this keyboard library the scancodes 1, 14 and 28 are A, N and 1, not
// Esc, Backspace and Enter.
static_assert(KEY_A == 1 && KEY_N == 14 && KEY_1 == 28, "the letters that look like control keys");

int letter(char c) { return keypress(KEY_A + (c - 'A'), c); }
const int kEnter = keypress(KEY_ENTER, '\r');
const int kEsc = keypress(KEY_ESC, 27);
const int kBackspace = keypress(KEY_BACKSPACE, 8);
const int kLeftArrow = keypress(KEY_LEFT, 0);

std::vector<int> typed(const std::string& text)
{
    std::vector<int> keys;
    for (char c : text) keys.push_back(c >= 'A' && c <= 'Z' ? letter(c) : keypress(KEY_5, c));
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Entry {
    const char* what;
    std::vector<int> keys;
    std::string shown;   // on the screen before the last key
    std::string stored;  // the name as a reader takes it, up to its zero byte
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.what; }

struct NameEntry : screen_test::ScreenTest, ::testing::WithParamInterface<Entry> {};

TEST_P(NameEntry, TypesShowsAndStoresTheName)
{
    const Entry& e = GetParam();
    // A score that enters the table, and a stale picture on screen.
    for (HISCORE& h : hall_of_fame) h.score = -1;
    score = 5;
    clear_to_color(screen, 200);
    harness::press(KEY_Q, 'Q');  // typed before the entry: dropped

    // The background the name is typed over: the back buffer with the prompt.
    screen_test::Bitmap background, before_last, back_buffer_then;
    const size_t last = e.keys.size() - 1;
    screen_test::type_keys(e.keys, [&](size_t i) {
        if (i == 0) background = screen_test::copy_of(draw_target);
        if (i == last) {
            before_last = screen_test::copy_of(screen);
            back_buffer_then = screen_test::copy_of(draw_target);
        }
    });
    // The hall of fame that follows the entry is as far as this test goes.
    harness::on_wait = [](int ticks) {
        if (ticks == kShowTicks) harness::stop();
    };
    EXPECT_FALSE(harness::run(end_of_game));

    EXPECT_EQ(hall_of_fame[0].score, 5);
    EXPECT_EQ(std::string(hiscore_name(hall_of_fame[0]).data()), e.stored);
    // The name as text on the back buffer's picture, the cursor behind it.
    ASSERT_TRUE(background);
    auto expected = screen_test::copy_of(background.get());
    textout_ex(expected.get(), font_small, e.shown.c_str(), kX, kY, kColour, -1);
    textout_ex(expected.get(), font_small, "<", kX + text_length(font_small, e.shown.c_str()), kY,
               kColour, -1);
    ASSERT_TRUE(before_last);
    EXPECT_EQ(screen_test::differing_pixels(before_last.get(), expected.get(),
                                            std::string("name_") + e.what),
              0);
    // The back buffer is only read.
    EXPECT_EQ(harness::hash(back_buffer_then.get()), harness::hash(background.get()));
    // The prompt's sound, every key's, and the select at the end.
    std::vector<const SAMPLE*> sounds{snd_hiscore};
    sounds.insert(sounds.end(), e.keys.size(), snd_posuv);
    sounds.push_back(snd_vyber);
    EXPECT_EQ(screen_test::played(), sounds);
    for (const auto& s : harness::sounds) {
        EXPECT_EQ(s.vol, 255);
        EXPECT_EQ(s.pan, 127);
        EXPECT_EQ(s.freq, 1000);
        EXPECT_EQ(s.loop, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, NameEntry,
    ::testing::Values(
        Entry{"EnterKeepsTheName", typed("ZOE") + std::vector<int>{kEnter}, "ZOE", "ZOE"},
        Entry{"EscStoresAnonymous", typed("ZOE") + std::vector<int>{kEsc}, "ZOE", "Anonymous"},
        Entry{"EnterOnEmpty", {kEnter}, "", ""},
        Entry{"BackspaceOnEmpty", {kBackspace, kEnter}, "", ""},
        Entry{"BackspaceRemovesTheLast", typed("AB") + std::vector<int>{kBackspace, kEnter}, "A",
              "A"},
        Entry{"ThirteenAtMost", typed("ABCDEFGHIJKLMNOP") + std::vector<int>{kEnter},
              "ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
        Entry{"AKeyWithoutACharacterEndsTheShownName",
              typed("KL") + std::vector<int>{kLeftArrow} + typed("M") + std::vector<int>{kEnter},
              "KL", "KL"},
        Entry{"ThreeBackspacesAfterIt",
              typed("KL") + std::vector<int>{kLeftArrow} + typed("M") +
                  std::vector<int>{kBackspace, kBackspace, kBackspace, kEnter},
              "K", "K"},
        Entry{"AHiddenZeroByteTakesAPlaceUntilRemoved",
              typed("ABCDEFGHIJKL") + std::vector<int>{kLeftArrow} + typed("X") +
                  std::vector<int>{kBackspace} + typed("Y") + std::vector<int>{kEnter},
              "ABCDEFGHIJKLY", "ABCDEFGHIJKLY"},
        Entry{"FormatCharactersArePlainText", typed("%s%n") + std::vector<int>{kEnter}, "%s%n",
              "%s%n"},
        Entry{"ScancodesOneFourteenTwentyEightAreKeysLikeAnyOther",
              {keypress(KEY_A, 'a'), keypress(KEY_N, 'n'), keypress(KEY_1, '1'), kEnter},
              "an1",
              "an1"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
