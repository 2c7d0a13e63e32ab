// Tiny audio files for the real sound test, and the analysis of what the
// sound driver wrote to its capture file.
#pragma once

#include <complex>
#include <string>
#include <vector>

// An 8-bit mono WAV of a sine tone.
void write_tone_wav(const std::string& path, double hz, double seconds, int rate = 22050);
// A one-track MIDI song: program 1 on channel 1 plays one note for the
// given time at 120 beats a minute.
void write_one_note_midi(const std::string& path, int note, double seconds);

// A one-track MIDI song of drum beats on channel 10: `beats` strokes of the
// given note, 0.1 s each, the gaps between their starts going round
// 0.40, 0.47, 0.54 s, long enough for a stroke to fade before the next.
void write_drum_probe_midi(const std::string& path, int note, int beats);

// The capture as the driver writes it: unsigned 16-bit stereo frames at
// 44100 Hz, each channel around zero, and the two mixed down to mono (which
// hides what the channels have out of phase: judge levels per channel).
struct Capture {
    static constexpr int kRate = 44100;
    static constexpr int kFullScale = 32767;  // a channel's farthest from silence
    std::vector<double> mono;
    std::vector<float> left, right;

    static Capture read(const std::string& path);
    double seconds() const { return double(mono.size()) / kRate; }
    // The largest distance from silence between the two times.
    double peak(double from, double to) const;
    // The frequency from lo to hi Hz with the most energy between the two times.
    double strongest_hz(double from, double to, double lo, double hi) const;

    // The stretches that are not silent (some sample farther than `silent`
    // from silence in every 10 ms), gaps shorter than `gap` seconds closed,
    // in seconds from the capture's start. What the driver wrote tells where
    // one sound ends and the next begins; the wall clock cannot, since a
    // loaded machine loses audio (the device runs dry).
    struct Stretch {
        double from, to;
    };
    std::vector<Stretch> sounds(double silent, double gap = 0.05) const;

    // The frames from `from` to `to` (seconds) as a 16-bit stereo WAV.
    void save_wav(const std::string& path, double from, double to) const;
};

// An in-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& a);
