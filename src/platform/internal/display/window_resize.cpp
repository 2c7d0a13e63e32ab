/*
 * Keeps the latest size the manager gave until it has rested, and holds it back while the window
 * still waits for the size it asked for. One mutex guards all of it.
 */
#include "platform/internal/display/window_resize.h"

#include <algorithm>

#include "platform/internal/display/picture_layout.h"
#include "platform/internal/display/window_scale.h"

void ResizeWatch::expect(WindowSize size, int64_t now)
{
    std::lock_guard<std::mutex> held(lock_);
    expected_ = size;
    expected_ns_ = now;
    asked_again_ = false;
}

bool ResizeWatch::ask_again(int64_t now)
{
    std::lock_guard<std::mutex> held(lock_);
    if (!expected_ || asked_again_ || !last_ || now - seen_ns_ < kResizeSettleNs) return false;
    asked_again_ = true;
    return true;
}

void ResizeWatch::seen(WindowSize size, int64_t now)
{
    std::lock_guard<std::mutex> held(lock_);
    if (expected_ == size) expected_.reset();
    last_ = size;
    seen_ns_ = now;
}

std::optional<WindowSize> ResizeWatch::settled(int64_t now)
{
    std::lock_guard<std::mutex> held(lock_);
    // Giving up the wait comes first, so the call that finds it over can already return the size.
    if (expected_ && now - expected_ns_ >= kOwnSizeWaitNs) expected_.reset();
    if (expected_ || !last_ || now - seen_ns_ < kResizeSettleNs) return std::nullopt;
    std::optional<WindowSize> size = last_;
    last_.reset();
    return size;
}

int64_t ResizeWatch::settles_at() const
{
    std::lock_guard<std::mutex> held(lock_);
    if (!last_) return -1;
    const int64_t settles = seen_ns_ + kResizeSettleNs;
    // With a request at 0 s and another size seen at 1 s, this is 5 s, not 1.15 s.
    return expected_ ? std::max(settles, expected_ns_ + kOwnSizeWaitNs) : settles;
}

ResizedWindow resized_window(int w, int h, bool aspect, WindowSize given)
{
    // Width and height are raised separately, so a wide, low window keeps its width.
    const WindowSize size{std::max(given.w, w), std::max(given.h, picture_height(h, 1, aspect))};
    return {size, largest_scale(w, h, aspect, size.w, size.h)};
}
