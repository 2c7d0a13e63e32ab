// The window's names: its WM_CLASS, by which desktops group it under its
// launcher (the desktop entry's StartupWMClass names the class), and its
// title: the game's name, and during a playback that it is a replay, whose
// game and of what score (only the title says it: the picture stays the
// game's own, frame for frame).
#pragma once

#include <string>

#include "platform/replay/replay_file.h"

constexpr const char* kWindowInstance = "zentrok";  // the program's name
constexpr const char* kWindowClass = "Zentrok";
constexpr const char* kWindowTitle = "Zentrok";

// The title for a run that watches `watched` (null: a run that plays).
// Bytes of the name that are no printable ASCII show as '?'.
std::string window_title(const REPLAY* watched);
