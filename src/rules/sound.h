// The game's own mix: the volumes it hands the library for the effects and
// for the music. The player's volume settings stand in for them.
#pragma once

constexpr int kGameSoundVolume = 255;
constexpr int kGameMusicVolume = 175;
