// The MIDI driver that plays the songs, for the player's music_synth
// (music_synth.h): FluidSynth made ready with the chosen soundfont, or the
// library's own synthesiser when that is the choice or FluidSynth cannot
// load the soundfont (reported, as a fallen-back setting is: on the
// console and in a notice over the title menu).
#pragma once

#include <string>

#include "platform/internal/sound/music_synth.h"

// The library's midi_card for the choice: kFluidMidiCard or the library's
// synthesiser's, which is also the default of a player whose configuration
// of the library names a patch set. Call after allegro_init, before
// install_sound. The soundfonts are looked for with find.
std::string music_midi_card(const FindFile& find = readable_file);
