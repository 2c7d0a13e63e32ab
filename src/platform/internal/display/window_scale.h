// The whole scale at which the 320x200 picture is shown: the largest of the
// scale range that fits a room, whether the room is a desktop's work area
// less the window's frame (a window opening), a desktop (full screen) or a
// window its player resized.
#pragma once

#include "platform/backend.h"

// The room guessed for the frame and the desktop's panels when the
// desktop says nothing of them.
constexpr int kFrameGuessW = 40;
constexpr int kFrameGuessH = 80;

struct Room {
    int w = 0, h = 0;
};

// The largest whole scale from kScaleMin to kScaleMax at which a w x h
// picture (4:3 with the aspect) fits in room_w x room_h; kScaleMin when
// none does.
int largest_scale(int w, int h, bool aspect, int room_w, int room_h);

// The room a window's picture has on the desktop: the work area less the
// frame the manager puts round it (the guess above while it has not said).
Room window_room(const DesktopArea& area);

// The largest window scale the desktop takes.
int fitting_window_scale(int w, int h, bool aspect, const DesktopArea& area);

// The scale a window opens at: the one asked (the setting or --scale),
// down to the largest that fits.
int opening_scale(int asked, int fitting);

// Works out the window scale that fits this desktop and tells the scale
// setting: its default (the largest that fits) and its highest value now.
// Returns it.
int tell_window_scales(int w, int h, bool aspect, const DesktopArea& area);
