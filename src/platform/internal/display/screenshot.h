// The screenshot key: the picture being shown saved as two PNGs, one at
// 320x200 and one at the window's whole scale, in the player's pictures
// folder (user_pictures_folder). The backend calls screenshot_take once
// when Print Screen is pressed, from its main thread: the picture and its
// palette are copied there (no more), and the files are encoded and written
// by a thread of their own, so the game neither pauses nor misses a tick,
// and nothing of it reaches the game's input or a replay.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/allegro312.h"

// picture: the game's 8-bit picture as shown (without the notices over it);
// palette: the one it is shown in; scale: the window's whole scale (1 to 8).
// Flashes a notice saying where the files go. now_ns: the clock the
// notices are drawn on.
void screenshot_take(const BITMAP* picture, const RGB* palette, int scale, int64_t now_ns);

// The files' names, with no folder: zentrok-YYYYMMDD-HHMMSS.png (scale 0:
// the 320x200 one) and zentrok-YYYYMMDD-HHMMSS-Nx.png (at scale N, also 1),
// the copy-th of the second (from 2) with "-copy" before the scale.
std::string screenshot_name(std::time_t when, int scale, int copy);

// Waits until every screenshot taken so far is on the disk (or failed,
// which is said on stderr); the program's shutdown and the tests call it.
void screenshot_wait();
