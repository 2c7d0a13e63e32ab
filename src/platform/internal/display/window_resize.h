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
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

constexpr int64_t kResizeSettleNs = 150'000'000;

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize& o) const { return w == o.w && h == o.h; }
};

class ResizeWatch {
public:
    // The window manager gave the window this size at `now` (any thread).
    void seen(WindowSize size, int64_t now);
    // The size to act on at `now`: the last one seen, once it has settled;
    // none while it settles or when nothing new came. Each size is given once.
    std::optional<WindowSize> settled(int64_t now);
    // When the size seen last settles, or -1 when none waits.
    int64_t settles_at() const;

private:
    mutable std::mutex lock_;
    std::optional<WindowSize> last_;
    int64_t seen_ns_ = 0;
};

// The window for a size its player gave it, for a w x h picture: that size,
// or the picture's at scale 1 where it is smaller; the largest whole scale
// that fits in it.
struct ResizedWindow {
    WindowSize size;
    int scale;
};
ResizedWindow resized_window(int w, int h, bool aspect, WindowSize given);
