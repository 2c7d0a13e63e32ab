// A sound effect's source: synthesis parameters, one voice after another.
// The voices are mixed, then the whole sound is scaled to the common
// loudness that every effect of the game shares.
//
//   voice WAVE              sine, triangle, square, saw or noise
//     start S  length L     seconds
//     freq A B              Hz, an exponential glide from A to B
//     notes STEP n1 n2 ...  or: semitones above A, each held STEP seconds
//     duty D                square wave's duty cycle (0.5 = even)
//     vibrato RATE DEPTH    Hz, semitones
//     envelope A D S R      attack, decay (seconds), sustain level, release
//     gain G                the voice's share of the mix
//     lowpass A B           one-pole low-pass cutoff, glides from A to B Hz
//     seed N                noise voices: where the noise sequence starts
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

enum class Wave { sine, triangle, square, saw, noise };

struct Voice {
    Wave wave = Wave::sine;
    double start = 0, length = 0.1;
    double freq_from = 440, freq_to = 440;
    double note_step = 0;       // 0: no note list
    std::vector<double> notes;  // semitones above freq_from
    double duty = 0.5;
    double vibrato_rate = 0, vibrato_depth = 0;
    double attack = 0.002, decay = 0, sustain = 1, release = 0.02;
    double gain = 1;
    double lowpass_from = 0, lowpass_to = 0;  // 0: no filter
    uint32_t seed = 1;
};

struct SoundSource {
    std::vector<Voice> voices;
};

// Throws std::runtime_error, naming the line, on an unknown word or a
// parameter outside its range.
SoundSource read_sound_file(const std::string& path);

}  // namespace tools
