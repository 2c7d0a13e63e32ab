// The game's time: the PIT rate its frame timer counts in, the frames of a
// game and of the game-over screen, and what the platform layer's waits
// derive from them.
#pragma once

#include <cstdint>

// The PIT's input clock, the unit of install_int_ex.
constexpr long kPitHz = 1193181;
// PIT ticks between two ticks of the frame timer: 2.682 ms, 372.87 a second.
constexpr long kTickPitTicks = 3200;
constexpr double kTickHz = double(kPitHz) / double(kTickPitTicks);

// A game draws one frame each 10 ticks (26.8 ms).
constexpr int kGameFrameTicks = 10;
// The game-over screen tests for a key once each torch frame, 50 ticks.
constexpr int kGameOverKeyTicks = 50;

// How often the waits look at a plugged-in pad: often enough that a press
// held for one frame is seen at least three times, seldom enough to cost
// little beside the waits.
constexpr int64_t kPadPollNs = 8'000'000;
static_assert(3 * kPadPollNs < int64_t(kGameFrameTicks) * kTickPitTicks * 1'000'000'000 / kPitHz,
              "a pad press held for a frame is seen three times");
