// The player's volumes: sound_volume and music_volume (0-255) in the
// settings. They stand in for the mix the game asks for (rules/sound.h: 255
// for the effects, 175 for the music), which are their defaults.
#pragma once

#include "rules/sound.h"

struct Volumes {
    int digi;
    int midi;
};

// What set_volume(digi, midi) hands the library: each volume the game asks
// for, scaled by the player's setting against the game's own value (so the
// game's 255 and 175 become exactly the settings). A setting that is not a
// whole number from 0 to 255 is reported and left at its default.
Volumes player_volumes(int digi, int midi);

// From when sound is installed: a change of either setting in play (the
// options screen) sets the volumes again, the game's last asked ones (its
// own mix before it asked) scaled by the settings as they are now.
void watch_volume_settings();
