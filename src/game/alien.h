// The alien ship, the bombs it drops and the explosion.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t kAlienSpeed = 7;          // pixels per frame
constexpr int32_t kAlienHeights = 90;       // a pass flies at random() % 90
constexpr int32_t kAlienEnterLeftX = -50;   // a pass from the left starts here
constexpr int32_t kAlienEnterRightX = 340;  // a pass from the right starts here
constexpr int kBombChance = 20;             // one frame in 20 drops a bomb...
constexpr long kBombRoll = 13;              // ...the one whose roll hits this
constexpr int32_t kBombSpeed = 4;           // pixels per frame downward
constexpr int32_t kBombVolume = 150;        // the drop sound is quieter than the rest
constexpr int32_t kExplosionFrames = 3;     // frames an explosion shows
// A bomb hits the base when its corner lies strictly inside this box around
// the base's corner: left and right edges, and how far above the base it
// opens (its bottom is the base's corner row).
constexpr int32_t kBombHitLeft = -15;
constexpr int32_t kBombHitRight = 44;
constexpr int32_t kBombHitTop = -20;

extern int32_t alien_x;
extern int32_t alien_y;
extern int32_t alien_dir;  // +1 moving right, -1 moving left

struct BOMB {
    int32_t x;
    int32_t y;
    int32_t active;  // 0: the slot is free
};
constexpr int kBombSlots = 10;
extern std::array<BOMB, kBombSlots> bombs;

extern int32_t explosion_frames;  // frames the explosion still shows
extern int32_t explosion_x;
extern int32_t explosion_y;

void draw_alien();
// Moves the ship, starts a new pass once it has left the screen, and rolls
// the bomb chance.
void move_alien();
// Moves, draws and collides every falling bomb.
void update_bombs();
// A rocket hit: the score, a coin, the explosion, the next pass.
void alien_shot();
void update_explosion();
