/*
 * Launches, moves and draws the single rocket, with rocket_speed doubling as its in-flight flag:
 * firing sets it, and leaving the top of the screen clears it.
 */
#include "game/base_and_rocket.h"

#include "shell/sound_effect.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {
// A flight ends, where the rocket stands, once its top has passed this row.
constexpr int32_t kRocketGoneY = -34;
}  // namespace

int32_t rocket_x = 0;
int32_t rocket_y = kRocketParkedY;
int32_t rocket_speed = 0;
int32_t rocket_cooldown = 0;

void fire_rocket()
{
    play_sound_effect(snd_rocket);
    rocket_cooldown = kRocketCooldown;
    rocket_x = player_base.x + kRocketOffsetX;
    rocket_y = player_base.y - kRocketOffsetY;
    rocket_speed = kRocketSpeed;
}

void update_rocket()
{
    if (rocket_speed == 0) return;
    draw_sprite(draw_target, img_rocket2, rocket_x, rocket_y);
    rocket_y -= rocket_speed;
    // Launched at 180 - 24 = 156, the rocket reaches -34 on its nineteenth move and still flies;
    // the twentieth gives -44 and ends it.
    if (rocket_y < kRocketGoneY) rocket_speed = 0;
}

void draw_ready_rocket()
{
    draw_sprite(draw_target, img_rocket1, player_base.x + kRocketOffsetX,
                player_base.y - kRocketOffsetY);
}

void draw_player_base() { draw_placed_sprite(player_base); }
