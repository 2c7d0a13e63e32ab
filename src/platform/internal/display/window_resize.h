// A window its player resized. The window manager tells each new size (its
// ConfigureNotify, in the X input thread); the window acts on the last one
// once no other has come for kResizeSettleNs. So a drag with the mouse is
// acted on when it rests, not at each step, and the sizes a window passes
// through as it leaves the fullscreen state (the manager's restored size,
// then the window's own) end on the one it keeps.
//
// Acted on, the window keeps the size it was given and shows the picture at
// the largest whole scale that fits, centred on black; the scale is kept for
// the next run. It never opens smaller than the picture at scale 1.
//
// A window opened anew passes through sizes that are not the player's: the
// library's own opening size, the one before, the manager's restored size.
// A slow manager (a loaded machine) sends the window's own size later than
// the settling time, and one leaving the fullscreen state may drop the
// window's request; so until the manager has given the size the window
// asked for, or kOwnSizeWaitNs have passed without it, no size settles, and
// once the sizes it gave instead have settled the window asks again.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

constexpr int64_t kResizeSettleNs = 150'000'000;
// How long a window opened anew waits for the manager to give it its size.
constexpr int64_t kOwnSizeWaitNs = 5'000'000'000;

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize& o) const { return w == o.w && h == o.h; }
};

class ResizeWatch {
public:
    // The window asked for this size at `now`: sizes seen before it are not
    // the player's (see above).
    void expect(WindowSize size, int64_t now);
    // The window manager gave the window this size at `now` (any thread).
    void seen(WindowSize size, int64_t now);
    // Whether to ask the manager again for the size expected: true once per
    // expect, when sizes not that one have settled.
    bool ask_again(int64_t now);
    // The size to act on at `now`: the last one seen, once it has settled;
    // none while it settles or when nothing new came. Each size is given once.
    std::optional<WindowSize> settled(int64_t now);
    // When the size seen last settles, or -1 when none waits.
    int64_t settles_at() const;

private:
    mutable std::mutex lock_;
    std::optional<WindowSize> last_;
    int64_t seen_ns_ = 0;
    std::optional<WindowSize> expected_;  // asked for, not given yet
    int64_t expected_ns_ = 0;
    bool asked_again_ = false;
};

// The window for a size its player gave it, for a w x h picture: that size,
// or the picture's at scale 1 where it is smaller; the largest whole scale
// that fits in it.
struct ResizedWindow {
    WindowSize size;
    int scale;
};
ResizedWindow resized_window(int w, int h, bool aspect, WindowSize given);
