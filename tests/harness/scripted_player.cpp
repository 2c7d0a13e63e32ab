#include "scripted_player.h"

#include <cstdlib>

#include "game/alien.h"
#include "game/base_and_rocket.h"
#include "game/bonuses.h"
#include "harness.h"
#include "rules/keys.h"
#include "shell/resources.h"

namespace harness {
namespace {
constexpr int kShipHalf = 25;

// The base's reachable places: from its start, steps of kBaseStep while it
// stands above the left stop or at most at the right stop.
constexpr int kBaseMinX = kBaseStartX -
                          kBaseStep * ((kBaseStartX - kBaseLeftStop + kBaseStep - 1) / kBaseStep);
constexpr int kBaseMaxX = kBaseStartX +
                          kBaseStep * ((kBaseRightStop - kBaseStartX) / kBaseStep + 1);
static_assert(kBaseMinX == -2 && kBaseMaxX == 274, "the base's range as the game's keys keep it");
// The bomb box around the base, two pixels wider on each side.
constexpr int kBombMargin = 2;
// Bombs below this row are watched: 20 frames from the base's rows.
constexpr int kBombWatchY = 80;

// Whether a bomb at or below min_y is about to reach a base standing at x
// (the bomb box, two pixels wider on each side).
bool hit_soon(int x, int min_y)
{
    for (const BOMB& b : bombs)
        if (b.active && b.y >= min_y && b.y < kBaseY && b.x > x + kBombHitLeft - kBombMargin &&
            b.x < x + kBombHitRight + kBombMargin)
            return true;
    return false;
}

// The reachable base position nearest to the wanted one that no falling
// bomb threatens.
int safe_goal(int wanted)
{
    int best = player_base.x;
    int best_distance = 1 << 30;
    for (int x = kBaseMinX; x <= kBaseMaxX; x += kBaseStep) {
        if (hit_soon(x, kBombWatchY)) continue;
        int d = std::abs(x - wanted);
        if (d < best_distance) {
            best = x;
            best_distance = d;
        }
    }
    return best;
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
    int aim = lead();
    int wanted = aim - kRocketOffsetX - 2;
    if (const BONUS* c = catchable()) wanted = c->x - 10;
    // Under a bomb: out by the shortest way. Else towards the wanted place,
    // but never into a bomb's path.
    bool careless = frame % 1000 < options.careless_per_1000;
    bool threatened = !careless && hit_soon(player_base.x, kBombWatchY);
    int goal = careless ? wanted : safe_goal(threatened ? player_base.x : wanted);
    int move = goal < player_base.x ? -1 : goal > player_base.x ? +1 : 0;
    if (!careless && !threatened && move != 0 &&
        hit_soon(player_base.x + move * kBaseStep, kBombWatchY))
        move = 0;
    key[kGameKeyLeft] = move < 0;
    key[kGameKeyRight] = move > 0;
    key[kGameKeyFire] = std::abs(aim - (player_base.x + kRocketOffsetX)) < 12;
    key[kGameKeyLives] = options.immortal;
    key[kGameKeySong] = options.song_change_every > 0 && frame % options.song_change_every == 0;
}

}  // namespace harness
