// The window's scale on desktops from a netbook's to 5K and 8K: the scale it
// opens at, the largest the options screen offers and the one a resize
// saves all fit the desktop with the frame, and all read back from
// zentrok.cfg without a word about it.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/internal/display/picture_layout.h"
#include "platform/internal/display/window_resize.h"
#include "platform/internal/display/window_scale.h"
#include "platform/overlay/notices.h"
#include "platform/settings/option_lines.h"
#include "platform/settings/settings.h"
#include "temp_folder.h"

namespace {
constexpr int kW = 320, kH = 200;

struct Desktop {
    int w, h;
    int plain, in_4_3;  // the largest window scale, with the guessed frame
};
// Stated from the room: (w - 40) / 320 and (h - 80) / 200, or / 240 in 4:3.
const Desktop kDesktops[] = {
    {1024, 600, 2, 2},  {1920, 1080, 5, 4},  {2560, 1440, 6, 5},
    {3200, 1800, 8, 7}, {3840, 2160, 10, 8}, {5120, 2880, 14, 11},
};

struct WindowScale : TempFolder {
    std::filesystem::path cfg;
    void SetUp() override
    {
        TempFolder::SetUp();
        cfg = dir / "zentrok.cfg";
        std::ofstream(cfg) << "# mine\n";
        settings_load(cfg.string());
        notices_clear();
    }
    void TearDown() override
    {
        setting_highest_now(Setting::scale, kScaleMax);
        settings_clear();
        notices_clear();
        TempFolder::TearDown();
    }
    // The scale as the next start reads it, with nothing reported.
    int read_back()
    {
        settings_load(cfg.string());
        const int s = setting_number(Setting::scale, 1);
        EXPECT_TRUE(notices().empty()) << (notices().empty() ? "" : notices().back());
        return s;
    }
};
}  // namespace

TEST_F(WindowScale, EveryDesktopOpensOffersAndSavesAScaleThatFitsAndReadsBack)
{
    for (const Desktop& d : kDesktops)
        for (const bool aspect : {false, true}) {
            SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + (aspect ? " 4:3" : ""));
            std::ofstream(cfg) << "# mine\n";  // no scale written yet
            settings_load(cfg.string());
            const DesktopArea area{d.w, d.h};
            const int fit = tell_window_scales(kW, kH, aspect, area);
            EXPECT_EQ(fit, aspect ? d.in_4_3 : d.plain);
            EXPECT_LE(kW * fit + kFrameGuessW, d.w);
            EXPECT_LE(picture_height(kH, fit, aspect) + kFrameGuessH, d.h);
            EXPECT_EQ(option_value(setting_info(Setting::scale)), std::to_string(fit));

            // The opening scale, written as a player would, reads back.
            ASSERT_TRUE(setting_store(Setting::scale, std::to_string(fit)));
            EXPECT_EQ(read_back(), fit);
            // The options screen offers no larger, and steps back down.
            const SettingInfo& row = setting_info(Setting::scale);
            option_step(row, +1);
            EXPECT_EQ(read_back(), fit);
            if (fit > kScaleMin) {
                option_step(row, -1);
                EXPECT_EQ(read_back(), fit - 1);
            }
            // A window resized to the whole desktop saves a scale that reads back.
            const ResizedWindow r = resized_window(kW, kH, aspect, {d.w, d.h});
            EXPECT_GE(r.scale, fit);
            ASSERT_TRUE(setting_store(Setting::scale, std::to_string(r.scale)));
            EXPECT_EQ(read_back(), r.scale);
        }
}

TEST_F(WindowScale, TheRangeCoversAnEightKDesktopAndAScaleAskedAboveTheFitOpensAtIt)
{
    EXPECT_EQ(fitting_window_scale(kW, kH, false, {7680, 4320}), kScaleMax);
    EXPECT_EQ(fitting_window_scale(kW, kH, false, {15360, 8640}), kScaleMax);
    EXPECT_EQ(fitting_window_scale(kW, kH, false, {0, 0}), kScaleMin);
    EXPECT_EQ(fitting_window_scale(kW, kH, true, {640, 480}), kScaleMin);
    EXPECT_EQ(opening_scale(8, 5), 5);
    EXPECT_EQ(opening_scale(3, 5), 3);
    EXPECT_EQ(opening_scale(0, 5), kScaleMin);
}

TEST_F(WindowScale, TheFrameTheManagerGaveReplacesTheGuess)
{
    // 1920x1080 less a panel of 30 rows; a frame of 2 + 2 by 24 + 4.
    const DesktopArea area{1920, 1050, 4, 28, true};
    EXPECT_EQ(window_room(area).w, 1916);
    EXPECT_EQ(window_room(area).h, 1022);
    EXPECT_EQ(fitting_window_scale(kW, kH, false, area), 5);
    EXPECT_EQ(fitting_window_scale(kW, kH, true, area), 4);
    // Guessed, the same desktop would lose a scale.
    EXPECT_EQ(fitting_window_scale(kW, kH, false, {1920, 1050}), 4);
}
