// Sound options that let a player hear the game's music without writing any
// configuration of the game library: a MIDI driver (FluidSynth's, or the
// library's software synthesiser playing the patch set default.cfg of the
// data folder).
// They are defaults only: an option that the player's own configuration of
// the library (~/.allegrorc, allegro.cfg) sets is left to it.
#pragma once

#include <functional>
#include <string>

// The library's software synthesiser as a midi_card value (MIDI_DIGMID).
constexpr const char* kLibrarySynthesiserCard = "DIGI";

// The configuration text of the defaults for the [sound] options that
// player_sets says the player's configuration leaves unset. patch_set is the
// absolute path of a patch set index, or empty when there is none.
// midi_card is the MIDI driver to name; the library's synthesiser is named
// only when some patch set is known, since without one it refuses to start
// and takes the sound effects with it.
std::string sound_defaults_text(const std::function<bool(const char* key)>& player_sets,
                                const std::string& patch_set, const std::string& midi_card);

// True when the player's own configuration of the library names a MIDI
// driver (the defaults then name none), or a patch set for its synthesiser.
bool player_chooses_midi_card();
bool player_chooses_patches();

// Hands those defaults to the game library, with default.cfg of the data
// folder as the patch set when it can be read. Call between allegro_init and
// install_sound; a second call replaces the first call's defaults.
void apply_sound_defaults(const std::string& midi_card);
