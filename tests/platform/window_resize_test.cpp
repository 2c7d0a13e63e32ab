// A window its player resizes: when the window acts on a size, at what
// scale and size; and the window's title in a playback.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/internal/display/window_resize.h"
#include "platform/internal/display/window_title.h"

namespace {
constexpr int kW = 320, kH = 200;
constexpr int64_t kMs = 1'000'000;
}  // namespace

TEST(WindowResize, AResizeIsTakenOnceItHasSettledAndOnlyItsLastSize)
{
    ResizeWatch watch;
    EXPECT_FALSE(watch.settled(0));
    EXPECT_EQ(watch.settles_at(), -1);
    // A drag: sizes one after another; none is taken while they come.
    watch.seen({1000, 700}, 0);
    watch.seen({1100, 800}, 40 * kMs);
    watch.seen({1300, 900}, 90 * kMs);
    EXPECT_EQ(watch.settles_at(), 90 * kMs + kResizeSettleNs);
    EXPECT_FALSE(watch.settled(90 * kMs + kResizeSettleNs - 1));
    EXPECT_EQ(watch.settled(90 * kMs + kResizeSettleNs), (WindowSize{1300, 900}));
    EXPECT_FALSE(watch.settled(10'000 * kMs)) << "each size is given once";
    EXPECT_EQ(watch.settles_at(), -1);
}

// The library opens the window at the picture's size and we ask for ours;
// a window manager that answers late reports the library's size after ours
// was asked for. Each row: the reports in order (the library's size is
// 320x200, ours 960x600), and the size taken once they settle.
TEST(WindowResize, AWindowOpeningIsNotTakenForItsPlayersResize)
{
    const WindowSize lib{kW, kH}, ours{3 * kW, 3 * kH}, drag{1000, 700};
    struct Case {
        const char* what;
        std::vector<WindowSize> reports;
        std::optional<WindowSize> taken;
    } cases[] = {
        {"the library's size, late (the window would shrink back to it)", {lib, lib}, {}},
        {"the library's, then ours", {lib, lib, ours, ours}, ours},
        {"a drag to the least size after ours came", {lib, ours, lib}, lib},
        {"a drag before ours came", {lib, drag}, drag},
        {"a drag after ours came", {ours, drag}, drag},
    };
    for (const Case& c : cases) {
        ResizeWatch watch;
        watch.seen({1300, 900}, 0);  // the window before it opened anew
        watch.opening(lib, ours);
        int64_t t = kMs;
        for (WindowSize r : c.reports) watch.seen(r, t += kMs);
        EXPECT_EQ(watch.settled(t + kResizeSettleNs), c.taken) << c.what;
    }
    // A window the library opens at its own size has nothing to tell apart.
    ResizeWatch watch;
    watch.opening(ours, ours);
    watch.seen(lib, 0);
    EXPECT_EQ(watch.settled(kResizeSettleNs), lib);
}

TEST(WindowResize, TheLargestWholeScaleThatFitsAndNeverBelowScaleOne)
{
    struct Case {
        bool aspect;
        WindowSize given, size;
        int scale;
    };
    const Case cases[] = {
        {false, {1300, 900}, {1300, 900}, 4},  // 1280x800 centred on black
        {false, {960, 600}, {960, 600}, 3},   {false, {959, 600}, {959, 600}, 2},
        {true, {1300, 900}, {1300, 900}, 3},  // 4:3: 960x720, 1280x960 is too tall
        {true, {1300, 960}, {1300, 960}, 4},  {false, {200, 100}, {kW, kH}, 1},
        {true, {400, 200}, {400, 240}, 1},
    };
    for (const Case& c : cases) {
        const ResizedWindow r = resized_window(kW, kH, c.aspect, c.given);
        EXPECT_EQ(r.size, c.size) << c.given.w << "x" << c.given.h;
        EXPECT_EQ(r.scale, c.scale) << c.given.w << "x" << c.given.h;
    }
}

TEST(WindowTitle, APlaybackSaysWhoseGameAndItsScore)
{
    EXPECT_EQ(window_title(nullptr), "Zentrok");
    REPLAY r;
    r.name = "ZK 7";
    r.score = 12;
    EXPECT_EQ(window_title(&r), "Zentrok - replay: \"ZK 7\", score 12");
    r.name = "";
    r.score = 0;
    EXPECT_EQ(window_title(&r), "Zentrok - replay: no name, score 0");
    // A name is the player's bytes: control characters and others shown plainly.
    r.name = std::string("A\nB\x7f\xe9%s", 7);
    r.score = -1;
    EXPECT_EQ(window_title(&r), "Zentrok - replay: \"A?B??%s\", score -1");
}
