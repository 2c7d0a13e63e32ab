// The game's picture: a 320x200 VGA screen, copied whole once per frame.
#pragma once

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
