// A window its player resizes: when the window acts on a size, at what
// scale and size; and the window's title in a playback.
#include <gtest/gtest.h>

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

// A window opened anew (at 960x600) passes through the library's opening
// size, 320x200, and a slow manager gives it its own size only later than
// the settling time, or drops the request: the small size must not be taken
// for the player's, and the window asks again once it has settled.
TEST(WindowResize, AWindowOpenedAnewTakesNoSizeBeforeItsOwnHasCome)
{
    const WindowSize own{960, 600}, library{320, 200}, player{1100, 700};
    ResizeWatch watch;
    watch.expect(own, 0);
    watch.seen(library, 2 * kMs);
    EXPECT_FALSE(watch.settled(480 * kMs)) << "the library's size is not the player's";
    EXPECT_EQ(watch.settles_at(), kOwnSizeWaitNs);
    EXPECT_TRUE(watch.ask_again(480 * kMs)) << "the size the window asked for, again";
    EXPECT_FALSE(watch.ask_again(490 * kMs)) << "once";
    watch.seen(own, 500 * kMs);
    EXPECT_EQ(watch.settled(500 * kMs + kResizeSettleNs), own) << "its own size, which it ignores";
    // Given once, the player's sizes settle as before.
    watch.seen(player, 900 * kMs);
    EXPECT_EQ(watch.settles_at(), 900 * kMs + kResizeSettleNs);
    EXPECT_EQ(watch.settled(900 * kMs + kResizeSettleNs), player);

    // A manager that never gives the size asked for (a tiling one): its own
    // size is taken once the wait is over.
    const WindowSize tiled{700, 500};
    watch.expect(own, 10'000 * kMs);
    EXPECT_FALSE(watch.ask_again(10'001 * kMs)) << "nothing came yet";
    watch.seen(tiled, 10'010 * kMs);
    EXPECT_FALSE(watch.ask_again(10'010 * kMs + kResizeSettleNs - 1)) << "still settling";
    EXPECT_TRUE(watch.ask_again(10'010 * kMs + kResizeSettleNs));
    EXPECT_FALSE(watch.settled(10'000 * kMs + kOwnSizeWaitNs - 1));
    EXPECT_EQ(watch.settled(10'000 * kMs + kOwnSizeWaitNs), tiled);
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
