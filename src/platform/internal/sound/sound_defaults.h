// Sound options that let a player hear the game's music without writing any
// configuration of the game library: its software synthesiser as the MIDI
// driver, playing the patch set default.cfg of the data folder.
// They are defaults only: an option that the player's own configuration of
// the library (~/.allegrorc, allegro.cfg) sets is left to it.
#pragma once

#include <functional>
#include <string>

// The configuration text of the defaults for the [sound] options that
// player_sets says the player's configuration leaves unset. patch_set is the
// absolute path of a patch set index, or empty when there is none; the
// synthesiser is chosen only when some patch set is known, since without one
// it refuses to start and takes the sound effects with it.
std::string sound_defaults_text(const std::function<bool(const char* key)>& player_sets,
                                const std::string& patch_set);

// Hands those defaults to the game library, with default.cfg of the data
// folder as the patch set when it can be read. Call between allegro_init and
// install_sound; a second call replaces the first call's defaults.
void apply_sound_defaults();
