// When the notes of a capture of a song start, against when the game
// library's player sent them.
#pragma once

#include <vector>

struct Capture;
namespace song_capture {
struct Report;
}

// For each note the player sent (a song of single strokes with gaps
// between, as write_drum_probe_midi makes): the seconds from where in the
// capture the mix it was sent for starts to the stroke's start, its first
// sample a quarter of the way from what sounded before to its peak; NaN
// where nothing struck. `within` is how far the capture's clock lets that
// delay be off either way (half the span it leaves the note's place in the
// capture: none, since the songs run on the sound's clock); infinite where
// the span is too wide to tell a stroke from the next, and the stroke is
// not judged.
struct StrokeTiming {
    double delay, within;
    bool judged() const;
    bool heard() const;
};
std::vector<StrokeTiming> stroke_timings(const Capture& capture,
                                         const song_capture::Report& report);

// The delays alone.
std::vector<double> stroke_delays(const Capture& capture, const song_capture::Report& report);
