// The sound of a menu or screen action: full volume, centred, at the
// sample's own rate, once; nothing at all without a sound card.
#pragma once

#include "platform/allegro312.h"
#include "shell/startup.h"

constexpr int kScreenSoundVolume = 255;
constexpr int kScreenSoundPan = 127;     // centre
constexpr int kScreenSoundFreq = 1000;   // the sample's own rate

inline void play_screen_sound(SAMPLE* sample)
{
    if (sound_enabled) play_sample(sample, kScreenSoundVolume, kScreenSoundPan, kScreenSoundFreq, 0);
}
