#include "game/alien.h"

#include <cstdlib>

#include "game/base_and_rocket.h"
#include "game/bonuses.h"
#include "game/game.h"
#include "shell/sound_effect.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {
// A pass is over once the ship is past either of these (strictly).
constexpr int32_t kAlienGoneRightX = 340;
constexpr int32_t kAlienGoneLeftX = -50;
// A bomb leaves from under the ship's middle.
constexpr int32_t kBombOffsetX = 10;
// Past this row a bomb has left the screen.
constexpr int32_t kBombGoneY = 200;
// The coin sways right first when the rocket struck more than this far
// right of the ship's left edge.
constexpr int32_t kShipMiddleX = 25;
// The coin is released this far inside the ship's corner.
constexpr int32_t kCoinOffset = 5;

// Draws the new pass's height, then its side: from the left on an odd roll.
void start_pass()
{
    alien_y = int32_t(random() % kAlienHeights);
    if (random() % 2 == 1) {
        alien_x = kAlienEnterLeftX;
        alien_dir = +1;
    } else {
        alien_x = kAlienEnterRightX;
        alien_dir = -1;
    }
}

void drop_bomb()
{
    for (BOMB& b : bombs) {
        if (b.active != 0) continue;
        b.x = alien_x + kBombOffsetX;
        b.y = alien_y;
        b.active = 1;
        play_sound_effect(snd_send, kBombVolume);
        return;
    }
}

void draw_bomb(int i) { draw_sprite(draw_target, img_alien2, bombs[i].x, bombs[i].y); }

void draw_explosion(int32_t x, int32_t y) { draw_sprite(draw_target, img_fire, x, y); }

void start_explosion(int32_t x, int32_t y)
{
    explosion_frames = kExplosionFrames;
    explosion_x = x;
    explosion_y = y;
    draw_explosion(x, y);
}
}  // namespace

int32_t alien_x = 0;
int32_t alien_y = 0;
int32_t alien_dir = 1;
std::array<BOMB, kBombSlots> bombs{};
int32_t explosion_frames = 0;
int32_t explosion_x = 0;
int32_t explosion_y = 0;

// The angle is the ship's x in the library's units of 256 to a turn, so its
// attitude follows its position.
void draw_alien() { rotate_sprite(draw_target, img_alien1, alien_x, alien_y, itofix(alien_x)); }

void move_alien()
{
    alien_x += alien_dir * kAlienSpeed;
    if (alien_x > kAlienGoneRightX || alien_x < kAlienGoneLeftX) {
        aliens_launched += 1.0f;
        start_pass();
    }
    // Rolled in every frame, also from the position a new pass starts at.
    long r = random();
    if (r % kBombChance == kBombRoll) drop_bomb();
}

void update_bombs()
{
    for (int i = 0; i < kBombSlots; ++i) {
        BOMB& b = bombs[i];
        if (b.active == 0) continue;
        b.y += kBombSpeed;
        draw_bomb(i);
        if (b.x > player_base.x + kBombHitLeft && b.x < player_base.x + kBombHitRight &&
            b.y > player_base.y + kBombHitTop && b.y < player_base.y) {
            lives -= 1;
            start_explosion(b.x, b.y);
            b.active = 0;
            play_sound_effect(snd_hitbase);
        }
        if (b.y > kBombGoneY) b.active = 0;
    }
}

void alien_shot()
{
    play_sound_effect(snd_hit);
    score += 1;
    kills += 1.0f;
    aliens_launched += 1.0f;
    int32_t sway = alien_x + kShipMiddleX < rocket_x ? +1 : -1;
    spawn_bonus(alien_x + kCoinOffset, alien_y + kCoinOffset, BONUS_COIN, sway);
    start_explosion(rocket_x, rocket_y);
    start_pass();
    rocket_speed = 0;
    rocket_y = kRocketParkedY;
    rocket_cooldown = 0;
}

void update_explosion()
{
    if (explosion_frames <= 0) return;
    explosion_frames -= 1;
    draw_explosion(explosion_x, explosion_y);
}
