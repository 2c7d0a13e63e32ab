// A MIDI driver of the game library that plays the library's MIDI player
// through FluidSynth. The player keeps the song's timing, its position
// (midi_pos) and its looping; it hands this driver every event as raw MIDI
// bytes, which FluidSynth plays. What FluidSynth renders is mixed into the
// library's digital output on voices the library sets aside for its MIDI
// driver (mixer_feed.h), so effects and music come out of one stream at the
// library's volumes: the MIDI volume reaches FluidSynth as the channels'
// volume controllers, the digital volume scales the voices as it scales the
// library's own synthesiser's voices.
#pragma once

#include <string>
#include <vector>

#include "platform/internal/sound/music_synth.h"

struct MIDI;

// The driver's name for the library's midi_card option.
constexpr const char* kFluidMidiCard = "FLSY";

// Makes FluidSynth's synthesiser for `synth` (gm or fm) with the soundfont
// and registers the driver with the game library. Call after allegro_init
// and before install_sound (midi_card = kFluidMidiCard then picks it).
// False, with why in `why`, when the soundfont does not load.
bool fluid_midi_open(MusicSynth synth, const std::string& soundfont, std::string& why);

// Frees what fluid_midi_open made, when install_sound failed before the
// driver started (the library shuts a started driver down itself).
void fluid_midi_close();

// Call before a song starts, in the thread that starts it: FluidSynth
// loads the instruments the song plays (its dynamic sample loading reads
// only those from the soundfont) and keeps them for the rest of the run.
// An instrument the soundfont lacks is reported. Nothing without the
// driver.
void fluid_midi_prepare(const MIDI* song);

// What went wrong, in order: FluidSynth's own warnings and errors, and the
// instruments a song asked for that the soundfont lacks. Also written to
// stderr as they happen.
std::vector<std::string> fluid_midi_problems();
