// The player's base (player_base, in the resources) and its single rocket.
#pragma once

#include <cstdint>

// The base stands here at the start of a game; only x changes afterwards.
constexpr int32_t kBaseStartX = 160;
constexpr int32_t kBaseY = 180;
constexpr int32_t kBaseStep = 6;  // pixels per frame while an arrow is held
// The base moves left while its x is above this and right while its x is at
// most this, which keeps it within -2 to 274.
constexpr int32_t kBaseLeftStop = 0;
constexpr int32_t kBaseRightStop = 271;
// The ready and the launched rocket stand this far right of and above the
// base's corner.
constexpr int32_t kRocketOffsetX = 13;
constexpr int32_t kRocketOffsetY = 24;
constexpr int32_t kRocketSpeed = 10;     // pixels per frame upward
constexpr int32_t kRocketCooldown = 20;  // frames until the ready rocket shows again
// Where a rocket rests when none flies: after a hit, and at the start.
constexpr int32_t kRocketParkedY = -50;

extern int32_t rocket_x;
extern int32_t rocket_y;
extern int32_t rocket_speed;  // 0 while no rocket flies
extern int32_t rocket_cooldown;

void fire_rocket();
// Draws the flying rocket where it stands, then moves it up.
void update_rocket();
void draw_ready_rocket();
void draw_player_base();
