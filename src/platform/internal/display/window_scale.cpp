/*
 * Finds picture scales by trying whole steps against a room, and tells the scale setting what the
 * desktop takes. A desktop is first turned into a room by taking off the frame.
 */
#include "platform/internal/display/window_scale.h"

#include <algorithm>
#include <string>

#include "platform/internal/display/picture_layout.h"
#include "platform/settings/registry.h"
#include "rules/scale.h"

int largest_scale(int w, int h, bool aspect, int room_w, int room_h)
{
    int s = kScaleMin;
    // Each pass tests the next scale up: a 320 wide picture in a room 1000 wide stops by 3, since
    // 4 needs 1280.
    while (s < kScaleMax && w * (s + 1) <= room_w && picture_height(h, s + 1, aspect) <= room_h)
        ++s;
    return s;
}

Room window_room(const DesktopArea& area)
{
    const int frame_w = area.frame_known ? area.frame_w : kFrameGuessW;
    const int frame_h = area.frame_known ? area.frame_h : kFrameGuessH;
    return {area.work_w - frame_w, area.work_h - frame_h};
}

int fitting_window_scale(int w, int h, bool aspect, const DesktopArea& area)
{
    const Room room = window_room(area);
    return largest_scale(w, h, aspect, room.w, room.h);
}

// The clamp needs fitting >= kScaleMin, which largest_scale guarantees.
int opening_scale(int asked, int fitting) { return std::clamp(asked, kScaleMin, fitting); }

int tell_window_scales(int w, int h, bool aspect, const DesktopArea& area)
{
    const int fit = fitting_window_scale(w, h, aspect, area);
    setting_default_now(Setting::scale, std::to_string(fit));
    setting_highest_now(Setting::scale, fit);
    return fit;
}
