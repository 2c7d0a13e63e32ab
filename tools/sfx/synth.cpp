/*
 * Renders each voice into a shared buffer of doubles, then turns the sum into 16-bit samples. A
 * sample's pitch comes from the notes or the glide, is bent by the vibrato and advances the phase;
 * the waveform then passes the low-pass, the envelope and the gain. Voices add to the buffer, so
 * they may overlap. Phase and filter state belong to one voice and run on across its notes.
 * finish_mix needs the complete mix, because one scale serves the whole sound.
 */
#include "sfx/synth.h"

#include <algorithm>
#include <cmath>

#include "common/noise.h"

namespace tools {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Softens the jump of a square or saw wave over the sample where it falls
// (polynomial band-limited step), which keeps high notes from aliasing
// into a hiss at 22 kHz.
double blep(double t, double dt) {
    // Just after the jump the correction runs from -1 at t = 0 to 0 at t = dt; just before it,
    // from 0 up to 1. Added to a rising square, both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Attack, decay to the sustain level, and a release that ends at `length`.
double envelope(const Voice& v, double t, double length) {
    double e;
    if (t < v.attack) {
        e = t / v.attack;
    } else if (t < v.attack + v.decay) {
        const double x = (t - v.attack) / v.decay;
        // The exponential alone would stop short of its end; dividing by 1 - exp(-5) makes the
        // decay land exactly on the sustain level.
        e = 1 - (1 - v.sustain) * (1 - std::exp(-5 * x)) / (1 - std::exp(-5.0));
    } else {
        e = v.sustain;
    }
    const double left = length - t;
    // The release multiplies the level reached so far, so a note too short for its attack and
    // decay still fades to its end.
    if (v.release > 0 && left < v.release) e *= std::max(0.0, left / v.release);
    return e;
}

void render_voice(const Voice& v, std::vector<double>& out) {
    const auto first = static_cast<size_t>(std::lround(v.start * kSampleRate));
    const auto count = static_cast<size_t>(std::lround(v.length * kSampleRate));
    // The buffer only grows, and new room starts silent, so voices may come in any order of start
    // time.
    if (out.size() < first + count) out.resize(first + count, 0.0);
    Scatter noise(v.seed);
    double phase = 0, held = 0, filtered = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double f, env;
        if (!v.notes.empty()) {
            // The last note is held to the voice's end: with a step of 0.1 and three notes, t =
            // 0.45 gives 4, limited to index 2.
            const size_t n = std::min(static_cast<size_t>(t / v.note_step), v.notes.size() - 1);
            const double note_start = n * v.note_step;
            const double note_len = n + 1 == v.notes.size() ? v.length - note_start : v.note_step;
            f = v.freq_from * std::pow(2.0, v.notes[n] / 12.0);
            env = envelope(v, t - note_start, note_len);
        } else {
            // Equal times give equal pitch ratios: a glide from 400 to 100 Hz passes 200 Hz
            // halfway.
            f = v.freq_from * std::pow(v.freq_to / v.freq_from, t / v.length);
            env = envelope(v, t, v.length);
        }
        if (v.vibrato_depth > 0) f *= std::pow(2.0, v.vibrato_depth * std::sin(kTwoPi * v.vibrato_rate * t) / 12.0);
        // A step of at most half a period means one subtraction is enough to bring the phase back
        // below 1.
        const double dt = std::min(f / kSampleRate, 0.5);
        const double before = phase;
        phase += dt;
        if (phase >= 1) phase -= 1;
        double s = 0;
        switch (v.wave) {
        case Wave::sine: s = std::sin(kTwoPi * phase); break;
        case Wave::triangle: s = 1 - 4 * std::abs(phase - 0.5); break;
        // Subtracted because the saw falls where the phase wraps, while the square rises there and
        // adds it.
        case Wave::saw: s = 2 * phase - 1 - blep(phase, dt); break;
        case Wave::square: {
            s = phase < v.duty ? 1 : -1;
            s += blep(phase, dt);
            // Phase measured from the falling edge at duty, wrapped into 0 to 1 as blep expects.
            double down = phase - v.duty;
            if (down < 0) down += 1;
            s -= blep(down, dt);
            break;
        }
        case Wave::noise:
            // a new random level each period: the frequency colours the noise
            if (phase < before || i == 0) held = noise.uniform(-1, 1);
            s = held;
            break;
        }
        if (v.lowpass_from > 0) {
            const double fc = v.lowpass_from * std::pow(v.lowpass_to / v.lowpass_from, t / v.length);
            // Moves part of the way from the last output to the new sample; a higher cutoff moves
            // it further.
            filtered += (1 - std::exp(-kTwoPi * fc / kSampleRate)) * (s - filtered);
            s = filtered;
        }
        out[first + i] += s * env * v.gain;
    }
}

}  // namespace

std::vector<double> render_voices(const SoundSource& sound) {
    std::vector<double> out;
    for (const auto& v : sound.voices) render_voice(v, out);
    return out;
}

// Brings the loudest window to kTargetRms, unless that lifts the peak above kPeakLimit; then the
// peak decides and the sound stays quieter. Silence gets scale 0, which avoids a division by zero.
std::vector<int16_t> finish_mix(const std::vector<double>& mix) {
    constexpr size_t kWindow = kSampleRate / 20;  // 50 ms
    constexpr size_t kFade = kSampleRate / 200;   // 5 ms
    double loudest = 0, peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // Windows start a tenth of their length apart, so a short burst is not split between two and
    // underrated.
    for (size_t at = 0; at < mix.size(); at += kWindow / 10) {
        double sum = 0;
        const size_t end = std::min(mix.size(), at + kWindow);
        for (size_t i = at; i < end; ++i) sum += mix[i] * mix[i];
        // Divides by the full window even at the end of the mix, so a sound shorter than 50 ms
        // counts as quieter than its own samples.
        loudest = std::max(loudest, std::sqrt(sum / kWindow));
    }
    double scale = loudest > 0 ? kTargetRms / loudest : 0;
    if (peak * scale > kPeakLimit) scale = kPeakLimit / peak;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double s = mix[i] * scale;
        const size_t left = mix.size() - i;
        // Fades the tail so that the sound does not end in a click; the last sample keeps 1 /
        // kFade of its level.
        if (left < kFade) s *= static_cast<double>(left) / kFade;
        // Fits 16 bits as long as kPeakLimit is at most 1.
        out[i] = static_cast<int16_t>(std::lround(s * 32767));
    }
    return out;
}

}  // namespace tools
