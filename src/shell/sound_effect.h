// Every sound effect of the game and its screens: each sample plays once at
// the given volume (255 unless said otherwise), in the middle, at its own
// rate, and only while sound is on.
#pragma once

#include "platform/allegro312.h"
#include "shell/startup.h"

constexpr int kFullVolume = 255;
constexpr int kCentrePan = 127;
constexpr int kOwnRate = 1000;  // play_sample's frequency unit: 1000 is the recorded rate

inline void play_sound_effect(const SAMPLE* sample, int volume = kFullVolume)
{
    if (sound_enabled) play_sample(sample, volume, kCentrePan, kOwnRate, 0);
}
