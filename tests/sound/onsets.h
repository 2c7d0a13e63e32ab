// When the notes of a capture of a song start, against when the game
// library's player sent them.
#pragma once

#include <vector>

struct Capture;
namespace song_capture {
struct Report;
}

// For each note the player sent (a song of single strokes with gaps
// between, as write_drum_probe_midi makes): the seconds from where the
// capture was being written when it was sent to the stroke's start, its
// first sample a quarter of the way from what sounded before to its peak;
// NaN where nothing struck.
std::vector<double> stroke_delays(const Capture& capture, const song_capture::Report& report);
