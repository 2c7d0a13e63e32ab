// The falling bonuses: heals at the score marks, coins from shot aliens.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t BONUS_HEAL = 1;
constexpr int32_t BONUS_COIN = 2;

constexpr int32_t kFirstHealScore = 30;  // the first mark of a game
constexpr int32_t kHealScoreStep = 65;   // marks 30, 95, 160, ...

struct BONUS {
    int32_t x;
    int32_t y;
    int32_t kind;   // BONUS_HEAL or BONUS_COIN
    int32_t state;  // 0: free; a heal has 1, a coin its sway direction +1 or -1
    int32_t phase;  // a coin's sway counter
};
constexpr int kBonusSlots = 10;
extern std::array<BONUS, kBonusSlots> bonuses;

// The score at which the next heal falls.
extern int32_t next_heal_score;

// Puts a new bonus into the lowest free slot; lost when there is none.
void spawn_bonus(int32_t x, int32_t y, int32_t kind, int32_t dir);
// The heal schedule, then the fall, sway, drawing and catching of every bonus.
void update_bonuses();
