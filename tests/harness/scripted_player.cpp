#include "scripted_player.h"

#include <cstdlib>

#include "game/alien.h"
#include "game/base_and_rocket.h"
#include "game/bonuses.h"
#include "harness.h"
#include "shell/resources.h"

namespace harness {
namespace {
constexpr int kBaseWidth = 44;
constexpr int kShipHalf = 25;

// -1 to move left, +1 right, 0 to stay, for a wanted x of the base.
int towards(int target)
{
    if (target < player_base.x - 3) return -1;
    if (target > player_base.x + 3) return +1;
    return 0;
}

// A bomb that will reach the base's rows soon above the base's reach.
const BOMB* threat()
{
    for (const BOMB& b : bombs)
        if (b.active && b.y > 100 && b.y < 180 && b.x > player_base.x - 30 &&
            b.x < player_base.x + kBaseWidth + 15)
            return &b;
    return nullptr;
}

const BONUS* catchable()
{
    for (const BONUS& b : bonuses)
        if (b.state != 0 && b.y > 110 && b.y < 175) return &b;
    return nullptr;
}

// Where the ship will be when a rocket fired now reaches its height.
int lead()
{
    int frames = (player_base.y - kRocketOffsetY - alien_y - 17) / kRocketSpeed;
    return alien_x + kShipHalf + alien_dir * kAlienSpeed * (frames + 1);
}
}  // namespace

void scripted_player(int frame, const PlayerOptions& options)
{
    if (frame == 0) press(KEY_ENTER, 13);
    int move = 0;
    bool fire = false;
    if (const BOMB* b = threat()) {
        move = b->x + 7 < player_base.x + kBaseWidth / 2 ? +1 : -1;
        if (player_base.x >= 270 && move > 0) move = -1;
        if (player_base.x <= 0 && move < 0) move = +1;
    } else if (const BONUS* c = catchable()) {
        move = towards(c->x - 10);
    } else {
        int aim = lead();
        move = towards(aim - kRocketOffsetX - 2);
        fire = std::abs(aim - (player_base.x + kRocketOffsetX)) < 12;
    }
    key[KEY_LEFT] = move < 0;
    key[KEY_RIGHT] = move > 0;
    key[KEY_SPACE] = fire;
    key[KEY_F1] = options.immortal;
    key[KEY_F2] = options.song_change_every > 0 && frame % options.song_change_every == 0;
}

}  // namespace harness
