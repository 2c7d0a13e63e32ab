// How a capture of a song sounds at the moments the song starts notes:
// when its loudness rises, and which pitch classes sound.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

struct Capture;

// The moments at which a song starts notes, given the times its notes start
// in order: notes within 20 ms of a moment's first note belong to it. Each
// moment is the index of its first note.
std::vector<size_t> note_moments(const std::vector<double>& note_starts);

// How the capture's sound starts at the moments (seconds of the song), each
// looked for where it was being written into the capture (`written` maps a
// time of the song to seconds of the capture) and the sound driver's delay
// after that, which is taken as the middle of all the delays found.
struct HeardOnsets {
    // For each moment: where its sound was looked for, in the capture.
    std::vector<double> at;
    // For each moment: when the loudness rose most near there, less `at`
    // (seconds); NaN where it did not rise.
    std::vector<double> offsets;
    size_t heard = 0;    // moments with a rise
    double delay = 0;    // seconds from where a moment was written to its sound, in the middle
};
HeardOnsets hear_onsets(const Capture& capture, const std::vector<double>& moments,
                        const std::function<double(double)>& written);

// How alike the pitch classes sounding just after each moment are in two
// captures of the same song, whatever the instruments sound like: the mean,
// over the moments, of the cosine of the two 12-class spectra (1 is alike).
double pitch_likeness(const Capture& a, const HeardOnsets& in_a, const Capture& b,
                      const HeardOnsets& in_b);
