/*
 * Scales the volumes the game asks for by the player's settings before the library gets them. The
 * requests are kept unscaled, so a changed setting is applied to the original value and not on top
 * of an earlier scaling.
 */
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/internal/sound/volume_settings.h"

#include <algorithm>

#include "platform/allegro312.h"
#include "platform/settings/registry.h"

namespace {
Volumes asked{kGameSoundVolume, kGameMusicVolume};  // what the game asked for last

int scaled(int asked, int setting, int game_value)
{
    if (asked < 0) return asked;  // -1: the library leaves that volume alone
    // A setting equal to game_value leaves the request unchanged; at half of it, 200 becomes 100.
    return std::clamp(asked * setting / game_value, 0, 255);
}
}  // namespace

Volumes player_volumes(int digi, int midi)
{
    const int sound = setting_number(Setting::sound_volume);
    const int music = setting_number(Setting::music_volume);
    return {scaled(digi, sound, kGameSoundVolume), scaled(midi, music, kGameMusicVolume)};
}

void z312_set_volume(int digi, int midi)
{
    // A negative value must not replace the last real request, which the watchers apply again.
    if (digi >= 0) asked.digi = digi;
    if (midi >= 0) asked.midi = midi;
    const Volumes v = player_volumes(digi, midi);
    set_volume(v.digi, v.midi);
}

void watch_volume_settings()
{
    auto again = [] {
        const Volumes v = player_volumes(asked.digi, asked.midi);
        set_volume(v.digi, v.midi);
    };
    setting_watch(Setting::sound_volume, again);
    setting_watch(Setting::music_volume, again);
}
