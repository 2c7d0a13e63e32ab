// The game's sound for a video, rendered offline as the game asked for it:
// each effect at the volume, pan and frequency the game played it with, the
// songs through FluidSynth with the soundfont of the player's music_synth
// (the General MIDI one for digmid, which FluidSynth cannot play), both at
// the player's volumes. Time is the clip's, in seconds; rendering is driven
// by the caller and never waits for a clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/allegro312.h"

constexpr int kMixRate = 48000;  // what Opus takes, and AAC too
constexpr int kMixChannels = 2;

class OfflineMix {
public:
    OfflineMix();
    ~OfflineMix();
    // "" or why the music cannot be played (the effects still are).
    std::string music_problem() const { return music_problem_; }

    void play_sample(double at, const SAMPLE* s, int vol, int pan, int freq, bool loop);
    // A song from its start at `at` (songs[] of the game); a null song stops it.
    void play_song(double at, const MIDI* song);
    // Interleaved stereo floats of [rendered, until), appended to out.
    void render(double until, std::vector<float>& out);

private:
    struct Voice {
        const SAMPLE* sample;
        double position;  // in the sample's frames
        double step;      // the sample's frames per output frame
        float left, right;
        bool loop;
        long start_frame;  // the output frame it begins in
    };
    void start_pending_song(long frame);
    std::vector<Voice> voices_;
    long rendered_ = 0;  // output frames so far
    struct Fluid;
    std::unique_ptr<Fluid> fluid_;
    std::string music_problem_;
    const MIDI* pending_song_ = nullptr;
    long pending_song_frame_ = -1;
    float effects_gain_ = 1, music_gain_ = 1;
};
