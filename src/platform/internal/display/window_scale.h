// The whole-number scale at which the 320x200 picture is shown.
#pragma once

// Room left around the window for its frame and the desktop's panels.
constexpr int kFrameRoomX = 40;
constexpr int kFrameRoomY = 80;

// The largest scale s >= 1 at which a w*s x h*s window and its frame fit a
// desktop of desk_w x desk_h (an unknown desktop, 0 x 0, gives 1).
int choose_window_scale(int w, int h, int desk_w, int desk_h);
