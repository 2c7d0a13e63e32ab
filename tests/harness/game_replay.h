// Whole games replayed through the harness: play_game runs unchanged, and
// after every frame its picture and the game's state are recorded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/alien.h"
#include "game/bonuses.h"
#include "game/stars.h"
#include "harness.h"

namespace harness {

// Everything a frame leaves behind that the next one reads.
struct GameState {
    int32_t score, lives;
    float kills, aliens_launched;
    int32_t next_heal_score;
    int32_t base_x, base_y;
    int32_t rocket_x, rocket_y, rocket_speed, rocket_cooldown;
    int32_t alien_x, alien_y, alien_dir;
    std::array<BOMB, kBombSlots> bombs;
    int32_t explosion_frames, explosion_x, explosion_y;
    std::array<BONUS, kBonusSlots> bonuses;
    std::array<STAR, kStarCount> stars;
};
GameState game_state();

struct GameFrame {
    uint64_t hash;      // of the screen, as the frame shows it
    GameState state;    // after the frame's work
    long draws;         // random_draws() so far
    size_t sounds_end;  // sounds.size() so far
    size_t midis_end;   // midis.size() so far
    long time;          // now()
};

struct GameRecord {
    // The first picture, taken at the fade-in.
    GameFrame start{};
    std::vector<uint8_t> start_screen;
    // One per frame of the loop, taken at the frame's wait: its picture is
    // complete and shown, its song step not yet done.
    std::vector<GameFrame> frames;
    // play_game returned by itself (not stopped by the frame limit or stop()).
    bool returned = false;

    // The samples played in frame f (frame 0 also holds the start sound).
    std::vector<SoundEvent> sounds_of(int f) const;
};

// Runs play_game. Once frame f is shown, script(f) may hold or release keys
// for the next frame, change the game's state, look at screen, or stop();
// keys for frame 0 are set before the call. The run is stopped after
// max_frames frames. Waits other than the frame wait (the end screens') are
// not frames; the end screens are answered with Enter whenever no key waits.
GameRecord record_game(const std::function<void(int frame)>& script = nullptr,
                       int max_frames = 100000);

// The pixel of the screen at (x, y), or -1 outside it.
int screen_pixel(int x, int y);

}  // namespace harness
