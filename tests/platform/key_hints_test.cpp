// The line of keys over the bottom of a screen: which screens have one and
// what it says with the keyboard and with a pad, the title menu's on the
// first starts only, and that it goes over the presented picture only.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "platform/internal/display/notice_present.h"
#include "platform/internal/input/input_device.h"
#include "platform/settings/key_hints.h"
#include "platform/overlay/notices.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"
#include "temp_folder.h"

namespace {
// Frees a bitmap through the library, also when a failed ASSERT leaves the test early.
struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// Keeps the count of starts in the test's own folder, so starts counted by one test do not use up
// another's.
struct KeyHints : TempFolder {
    std::string counted;
    void SetUp() override
    {
        // The folder has to exist first: the path of the count is built from dir.
        TempFolder::SetUp();
        allegro_init();
        notices_clear();
        counted = (dir / "config" / kTitleHintFile).string();
        title_hint_reset(counted);
    }
    void TearDown() override
    {
        // Lets go of the count's path before the folder under it is removed.
        title_hint_reset("");
        input_device_used(InputDevice::keyboard);
        TempFolder::TearDown();
    }
    // A new run: it decides again from the file.
    bool next_start()
    {
        title_hint_reset(counted);
        // Asking is what counts the start; the reset alone writes nothing.
        return title_hint_on();
    }
};
}  // namespace

TEST_F(KeyHints, EachScreenNamesItsKeysAsTheDeviceInUseCallsThem)
{
    // The title menu's rows are asked in a first start, as no count exists yet; after the last
    // counted start they would be empty.
    const struct {
        Screen screen;
        InputDevice device;
        const char* line;
    } cases[] = {
        {Screen::title_menu, InputDevice::keyboard, "O: options  F11: full screen  P: pause"},
        {Screen::title_menu, InputDevice::pad, "Y: options  Start: pause  F11: full screen"},
        {Screen::name_entry, InputDevice::keyboard, "Enter: done  Esc: give up"},
        {Screen::name_entry, InputDevice::pad, "Start: done  Back: give up"},
        {Screen::game_over, InputDevice::keyboard, "press a key"},
        {Screen::game_over, InputDevice::pad, "press a button"},
        {Screen::game, InputDevice::keyboard, ""},
        {Screen::hall_of_fame, InputDevice::pad, ""},
        {Screen::options, InputDevice::keyboard, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(key_hint(c.screen, c.device), c.line) << int(c.screen);
    EXPECT_EQ(pause_hint(InputDevice::keyboard), "P or Esc: go on  O: options");
    EXPECT_EQ(pause_hint(InputDevice::pad), "Start or Back: go on  Y: options");

    // A pad's buttons as bound.
    settings_override(Setting::pad_pause, "rightshoulder");
    // Only the bound actions change their names: the options button is still Y below.
    settings_override(Setting::pad_back, "b");
    EXPECT_EQ(pause_hint(InputDevice::pad), "Right shoulder or B: go on  Y: options");
    EXPECT_EQ(key_hint(Screen::name_entry, InputDevice::pad), "Start: done  B: give up");
    EXPECT_EQ(key_hint(Screen::title_menu, InputDevice::pad),
              "Y: options  Right shoulder: pause  F11: full screen");
    // TearDown does not drop the overrides, so they are cleared here.
    settings_clear();

    // Too wide for the picture, the last parts are left off, never cut.
    const int one = text_length(font, "x");  // a character of the library's font
    // The parts are 10, 12 and 16 characters with two spaces between them, so the whole line takes
    // 42 and the first two parts 24. A width of 50 holds all, 30 holds two, 10 holds the first
    // exactly, and 1 holds none.
    const struct {
        int width;
        const char* fitted;
    } widths[] = {
        {one * 50, "Y: options  Start: pause  F11: full screen"},
        {one * 30, "Y: options  Start: pause"},
        {one * 10, "Y: options"},
        {one, ""},
    };
    for (const auto& w : widths)
        EXPECT_EQ(fitted_hint("Y: options  Start: pause  F11: full screen", font, w.width),
                  w.fitted)
            << w.width;
}

TEST_F(KeyHints, TheTitleMenusShowsOnTheFirstThreeStartsOrUntilTheOptionsAreOpened)
{
    for (int start = 1; start <= kTitleHintStarts; ++start)
        EXPECT_TRUE(next_start()) << "start " << start;
    EXPECT_EQ(file_text(counted), std::to_string(kTitleHintStarts) + "\n");
    EXPECT_FALSE(next_start());
    EXPECT_FALSE(next_start());
    EXPECT_EQ(key_hint(Screen::title_menu, InputDevice::keyboard), "");

    // A run with a problem to show shows it instead, and counts no start.
    std::filesystem::remove(counted);
    // Without its file the count begins again, and the reset drops the last run's decision.
    title_hint_reset(counted);
    notice_post("Replay not saved: not a directory");
    EXPECT_EQ(key_hint(Screen::title_menu, InputDevice::keyboard), "");
    notices_clear();
    EXPECT_FALSE(std::filesystem::exists(counted));
    // Still the same run: the question asked under the notice decided nothing, so the line comes
    // on now.
    EXPECT_NE(key_hint(Screen::title_menu, InputDevice::keyboard), "");

    // Opened in the first start: gone at once, and from then on.
    std::filesystem::remove(counted);
    EXPECT_TRUE(next_start());
    title_hint_options_opened();
    EXPECT_FALSE(title_hint_on());
    // Only one start was used, so it is the opening of the options that keeps the line off, not
    // the count.
    EXPECT_FALSE(next_start());

    // A file that says nothing we wrote counts as none.
    std::ofstream(counted) << "garbage\n";
    EXPECT_TRUE(next_start());
    // Counted from zero, this start is the first, and the garbage is replaced.
    EXPECT_EQ(file_text(counted), "1\n");
}

TEST_F(KeyHints, TheLineGoesOverThePresentedPictureAndTheMenusOwnIsShownAfterItsStarts)
{
    PALETTE palette;
    // Red rises and green falls by one every four entries, within 0 to 63: entry 200 is 50, 13,
    // 20.
    for (int i = 0; i < 256; ++i) palette[i] = RGB{uint8_t(i / 4), uint8_t(63 - i / 4), 20, 0};
    Bitmap picture(create_bitmap_ex(8, 320, 200));
    // The sum wraps at 256: x 300 in row 10 gives 330, stored as 74.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture->line[y][x] = uint8_t(x + 3 * y);
    Bitmap kept(create_bitmap_ex(8, 320, 200));
    blit(picture.get(), kept.get(), 0, 0, 0, 0, 320, 200);
    // Presents the picture as a new run would and hands back the window. The first start relies on
    // there being no count file yet, so it has to be asked for before the other.
    auto shown = [&](bool first_start) {
        title_hint_reset(counted);
        // Written after the reset and still obeyed, since the count is read only when the line is
        // first asked for.
        if (!first_start) std::ofstream(counted) << kTitleHintStarts << "\n";
        Presenter p;
        Bitmap window(create_bitmap_ex(32, 320, 200));
        presenter_start(p, window.get(), 320, 200, 1, false);
        presenter_set_palette(p, palette);
        NoticeCanvas canvas;
        present_with_notices(p, picture.get(), canvas, palette, Screen::title_menu, 0);
        notice_canvas_free(canvas);
        return window;
    };
    // The same picture, size and palette presented without notices, to compare the other windows
    // with.
    Presenter plain;
    Bitmap plain_window(create_bitmap_ex(32, 320, 200));
    presenter_start(plain, plain_window.get(), 320, 200, 1, false);
    presenter_set_palette(plain, palette);
    presenter_present(plain, picture.get());
    // Counts rows, not pixels; a row of the 32-bit window is 320 * 4 bytes.
    auto rows_differing = [&](const BITMAP* w) {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            n += std::memcmp(w->line[y], plain_window->line[y], 320 * 4) != 0;
        return n;
    };

    const Bitmap with = shown(true);
    EXPECT_GT(rows_differing(with.get()), 5) << "the line shows";
    // Leaves the line the last 30 rows; the first row that differs above them ends the test.
    for (int y = 0; y < 170; ++y)
        ASSERT_EQ(std::memcmp(with->line[y], plain_window->line[y], 320 * 4), 0)
            << "only at the bottom: row " << y;
    // The picture has one byte to a pixel, so a row is 320 bytes here.
    for (int y = 0; y < 200; ++y)
        ASSERT_EQ(std::memcmp(picture->line[y], kept->line[y], 320), 0)
            << "the game's picture never holds it (row " << y << ")";
    // The count file now holds the full number of starts, so nothing may be drawn over the
    // picture.
    const Bitmap after = shown(false);
    EXPECT_EQ(rows_differing(after.get()), 0) << "after its starts, the menu's own picture";
}
