#include "game/bonuses.h"

#include <cmath>
#include <cstdlib>

#include "game/game.h"
#include "shell/sound_effect.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {
// A heal falls from a random x of 0 to 299, 30 rows above the screen.
constexpr int32_t kHealColumns = 300;
constexpr int32_t kHealStartY = -30;
constexpr int32_t kHealSpeed = 1;
constexpr int32_t kCoinSpeed = 3;
// A coin sways up to 5 pixels a frame, over a period of about 50 frames.
constexpr double kCoinSwayWidth = 5.0;
constexpr double kCoinSwaySlowness = 8.0;
// Past this row a bonus has left the screen.
constexpr int32_t kBonusGoneY = 200;

// A bonus is caught when its corner lies strictly inside a box around the
// base's corner: left and right edges, then how far above the base it opens.
struct CatchBox {
    int32_t left, right, top;
};
constexpr CatchBox kHealCatch{-20, 40, -20};
constexpr CatchBox kCoinCatch{-10, 35, -10};

void free_bonus(int i) { bonuses[i].state = 0; }

bool caught(const BONUS& b, const CatchBox& box)
{
    return b.x > player_base.x + box.left && b.x < player_base.x + box.right &&
           b.y > player_base.y + box.top && b.y < player_base.y;
}

void update_heal(int i)
{
    BONUS& b = bonuses[i];
    b.y += kHealSpeed;
    draw_sprite(draw_target, img_lekar, b.x, b.y);
    if (caught(b, kHealCatch)) {
        free_bonus(i);
        lives += 1;
        play_sound_effect(snd_heal);
    }
    if (b.y > kBonusGoneY) free_bonus(i);
}

void update_coin(int i)
{
    BONUS& b = bonuses[i];
    b.phase += 1;
    b.y += kCoinSpeed;
    // Truncated toward zero: the lost fractions make a coin drift towards x 0.
    b.x = int32_t(b.x + b.state * kCoinSwayWidth * std::cos(b.phase / kCoinSwaySlowness));
    draw_sprite(draw_target, img_minca, b.x, b.y);
    if (caught(b, kCoinCatch)) {
        free_bonus(i);
        score += 1;
        play_sound_effect(snd_coin);
    }
    if (b.y > kBonusGoneY) free_bonus(i);
}
}  // namespace

std::array<BONUS, kBonusSlots> bonuses{};
int32_t next_heal_score = kFirstHealScore;

void spawn_bonus(int32_t x, int32_t y, int32_t kind, int32_t dir)
{
    for (BONUS& b : bonuses) {
        if (b.state != 0) continue;
        b.x = x;
        b.y = y;
        b.kind = kind;
        if (kind == BONUS_HEAL) b.state = 1;
        if (kind == BONUS_COIN) {
            b.state = dir;
            b.phase = 1;
        }
        return;
    }
}

void update_bonuses()
{
    // An equality test: a mark that the score jumps over within one frame
    // is never met again, since the score only grows.
    if (score == next_heal_score) {
        next_heal_score += kHealScoreStep;
        spawn_bonus(random() % kHealColumns, kHealStartY, BONUS_HEAL, +1);
    }
    for (int i = 0; i < kBonusSlots; ++i) {
        if (bonuses[i].state == 0) continue;
        if (bonuses[i].kind == BONUS_HEAL)
            update_heal(i);
        else if (bonuses[i].kind == BONUS_COIN)
            update_coin(i);
    }
}
