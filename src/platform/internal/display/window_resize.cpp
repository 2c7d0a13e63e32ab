#include "platform/internal/display/window_resize.h"

#include <algorithm>

#include "platform/internal/display/picture_layout.h"

void ResizeWatch::seen(WindowSize size, int64_t now)
{
    std::lock_guard<std::mutex> held(lock_);
    last_ = size;
    seen_ns_ = now;
}

std::optional<WindowSize> ResizeWatch::settled(int64_t now)
{
    std::lock_guard<std::mutex> held(lock_);
    if (!last_ || now - seen_ns_ < kResizeSettleNs) return std::nullopt;
    std::optional<WindowSize> size = last_;
    last_.reset();
    return size;
}

int64_t ResizeWatch::settles_at() const
{
    std::lock_guard<std::mutex> held(lock_);
    return last_ ? seen_ns_ + kResizeSettleNs : -1;
}

ResizedWindow resized_window(int w, int h, bool aspect, WindowSize given)
{
    const WindowSize size{std::max(given.w, w), std::max(given.h, picture_height(h, 1, aspect))};
    return {size, largest_scale(w, h, aspect, size.w, size.h)};
}
