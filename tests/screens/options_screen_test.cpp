// The options screen on the test backend: generated from whatever table it
// is given (a row of a scratch table is drawn, changed with the keys and
// saved), faded in over the picture it was opened on and giving it back,
// opened from the title menu with O or F10.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu_script.h"
#include "options/options_draw.h"
#include "options/options_screen.h"
#include "platform/overlay/notices.h"
#include "platform/screen_tag.h"
#include "platform/settings/settings.h"
#include "screen_test.h"
#include "shell/resources.h"

namespace fs = std::filesystem;

namespace {
// The registry's first row, and a setting of another issue's kind that no
// code of the options screen knows.
const std::array<SettingInfo, 2> kScratch = {{
    yes_no_setting(Setting::fullscreen, "fullscreen", SettingGroup::display, false, !kRestart,
                   "full screen"),
    choice_setting(Setting(100), "scaling", SettingGroup::display, "integer|fill", 0,
                   "how the picture fills the screen", !kRestart),
}};
constexpr int kScalingLine = 2;  // after the heading and fullscreen

std::string text_of(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pixels of the colour in the value column of a list line.
int value_pixels(const BITMAP* b, int line, int colour)
{
    const int top = kOptionsFirstLineY + line * kOptionsLinePitch;
    int n = 0;
    for (int y = top; y < top + kOptionsLinePitch; ++y)
        for (int x = kOptionsValueX; x < b->w; ++x) n += b->line[y][x] == colour;
    return n;
}

// The pixels that text makes in the font (the stand-in's 8x8 one).
int text_pixels(const char* text)
{
    screen_test::Bitmap b(create_bitmap_ex(8, 200, 20));
    clear(b.get());
    textout_ex(b.get(), font_small, text, 0, 0, 1, -1);
    int n = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) n += b->line[y][x] == 1;
    return n;
}

struct OptionsScreen : screen_test::MenuTest {
    fs::path cfg;
    void SetUp() override
    {
        MenuTest::SetUp();
        cfg = fs::temp_directory_path() / ("zentrok-options-" + std::to_string(getpid()));
        std::ofstream(cfg) << "# mine\n";
        settings_load(cfg.string());
        notices_clear();
    }
    void TearDown() override
    {
        settings_clear();
        fs::remove(cfg);
        MenuTest::TearDown();
    }
};
}  // namespace

TEST_F(OptionsScreen, ARowOfAnyTableIsDrawnChangedWithTheKeysAndSaved)
{
    // What the screen opens over.
    clear_to_color(screen, 33);
    screen_test::Bitmap under = screen_test::copy_of(screen);
    std::vector<screen_test::Bitmap> seen;  // the screen before each key
    std::vector<Screen> screens;
    screen_test::type_keys({screen_test::keypress(KEY_DOWN), screen_test::keypress(KEY_RIGHT),
                            screen_test::keypress(KEY_ESC, 27)},
                           [&](size_t) {
                               seen.push_back(screen_test::copy_of(screen));
                               screens.push_back(current_screen());
                           });
    ASSERT_TRUE(harness::run([] { show_options(kScratch.data(), kScratch.size()); }));
    ASSERT_EQ(seen.size(), 3u);
    for (Screen s : screens) EXPECT_EQ(s, Screen::options);

    // Chosen, the new row's value is drawn in the selected colour; changed,
    // it shows the next choice.
    EXPECT_EQ(value_pixels(seen[1].get(), kScalingLine, kOptionsSelectedColour),
              text_pixels("integer"));
    EXPECT_EQ(value_pixels(seen[2].get(), kScalingLine, kOptionsSelectedColour),
              text_pixels("fill"));
    EXPECT_EQ(value_pixels(seen[0].get(), kScalingLine, kOptionsValueColour),
              text_pixels("integer"))
        << "not chosen yet: in the value colour";
    EXPECT_EQ(setting_value("scaling"), "fill");
    EXPECT_EQ(text_of(cfg), "# mine\nscaling = fill\n");

    // Faded out from what was shown, in, out, and in again to it.
    ASSERT_EQ(harness::fades.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(harness::fades[i].in, i % 2 == 1) << i;
    EXPECT_EQ(screen_test::differing_pixels(screen, under.get(), "options_gave_back"), 0);
    EXPECT_EQ(current_screen(), Screen::none);
}

TEST_F(OptionsScreen, OAndF10OpenItFromTheTitleMenuWhichGoesOnWithItsSelection)
{
    for (int options_key : kOptionsKeys) {
        SCOPED_TRACE(options_key);
        harness::reset();
        harness::start_graphics();
        frames = 0;
        shown.clear();
        calls.clear();
        int fades_in = 0;  // of the options screen: as it opens, and as it gives the menu back
        at_frame[2] = [] { harness::hold(KEY_DOWN); };
        at_frame[3] = [options_key] { harness::hold(options_key); };
        at_frame[5] = [] { harness::hold(KEY_ESC); };
        on_call = [&fades_in](const std::string& call) {
            if (call != "fade_in" || current_screen() != Screen::options) return;
            if (++fades_in == 1) harness::press(KEY_ESC, 27);  // leaves the options
        };
        ASSERT_TRUE(run_menu());
        EXPECT_EQ(fades_in, 2);
        EXPECT_EQ(frames, 5) << "the menu's Esc of frame 5 quit, not the options' Esc";
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1})) << "the menu went on where it was";
    }
}

TEST_F(OptionsScreen, AKeySettingTakesTheNextKeyThatGoesDownEvenOneWithoutACharacter)
{
    static const std::array<SettingInfo, 1> kKeys = {{
        key_setting(Setting::key_left, "key_left", KEY_LEFT, "moves left", !kRestart),
    }};
    // Enter asks for the key; Left Ctrl, which the key buffer never gets, is
    // taken from the key states; Esc then leaves.
    int step = 0;
    harness::on_tick = [&step](long) {
        if (harness::keys_waiting() > 0) return;
        if (step == 0) harness::press(KEY_ENTER, 13);
        if (step == 10) key[KEY_LCONTROL] = -1;
        if (step == 20) key[KEY_LCONTROL] = 0;
        if (step == 30) harness::press(KEY_ESC, 27);
        ++step;
    };
    ASSERT_TRUE(harness::run([] { show_options(kKeys.data(), kKeys.size()); }));
    EXPECT_EQ(setting_value("key_left"), "lctrl");
    EXPECT_EQ(text_of(cfg), "# mine\nkey_left = lctrl\n");
}
