// Renders a sound effect's voices and brings the mix to the loudness that
// all the game's effects share, without clipping.
#pragma once

#include <cstdint>
#include <vector>

#include "sfx/sfx_file.h"

namespace tools {

constexpr int kSampleRate = 22050;  // mono; the game plays samples at their own rate

// The mixed voices, unscaled.
std::vector<double> render_voices(const SoundSource& sound);

// Scales the mix so that its loudest 50 ms have the common RMS level, or
// less when that would push a peak over the limit, fades the last few
// milliseconds out, and rounds to 16-bit samples.
std::vector<int16_t> finish_mix(const std::vector<double>& mix);

// The levels finish_mix aims at, as fractions of full scale.
constexpr double kTargetRms = 0.22;
constexpr double kPeakLimit = 0.89;

}  // namespace tools
