/*
 * Builds small WAV and MIDI files in memory and measures recorded sound. Each writer puts its
 * samples or events into a string first, because the headers in front need the finished length,
 * and then saves header and data in one go. On the measuring side, raw frames are read once into a
 * mono mix and two separate channels. Level, pitch and the search for sounds work on the mix,
 * while saving an excerpt goes back to the channels. The Fourier transform stands apart and
 * changes the caller's vector in place.
 */
#include "audio_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {
// Low byte first, as WAV files need, whatever the machine's own order: 0x1234 becomes 34 12. Bits
// above the lowest 16 are dropped.
void put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}
void put32(std::string& s, unsigned long v)
{
    put16(s, unsigned(v & 0xFFFF));
    put16(s, unsigned(v >> 16 & 0xFFFF));
}
// MIDI chunk lengths go high byte first, unlike those of WAV: 6 becomes 00 00 00 06.
void put32_be(std::string& s, unsigned long v)
{
    for (int i = 3; i >= 0; --i) s += char(v >> (8 * i) & 0xFF);
}
void save(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
constexpr int kTicksPerBeat = 96;  // a beat is 0.5 s at the default tempo

// A Standard MIDI File of one track, its events given, the end added.
void save_song(const std::string& path, std::string track)
{
    // The explicit length is needed because the text begins with a zero byte, at which a plain
    // literal would end. That first zero is the delta time.
    track += std::string("\x00\xFF\x2F\x00", 4);  // end of track
    std::string m = "MThd";
    put32_be(m, 6);
    // Format 0, one track, then the high byte of the ticks per beat. The low byte follows as a
    // single char, so the constant must stay below 256.
    m += std::string("\x00\x00\x00\x01\x00", 5) + char(kTicksPerBeat);
    m += "MTrk";
    // Taken after the end event was added, since the length must cover it.
    put32_be(m, track.size());
    save(path, m + track);
}
}  // namespace

void write_tone_wav(const std::string& path, double hz, double seconds, int rate)
{
    const double kPi = std::acos(-1.0);
    std::string pcm;
    // Samples of 8 bits are unsigned with silence at 128, so an amplitude of 100 stays between 28
    // and 228 and cannot wrap.
    for (int i = 0; i < int(seconds * rate); ++i)
        pcm += char(128 + int(std::lround(100 * std::sin(2 * kPi * hz * i / rate))));
    std::string w = "RIFF";
    // The 36 bytes are what follows this field before the samples: 4 for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header.
    put32(w, 36 + pcm.size());
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);  // PCM
    put16(w, 1);  // mono
    put32(w, unsigned(rate));
    put32(w, unsigned(rate));  // bytes a second
    put16(w, 1);               // block align
    put16(w, 8);               // bits
    w += "data";
    put32(w, pcm.size());
    save(path, w + pcm);
}

void write_one_note_midi(const std::string& path, int note, double seconds)
{
    // Two beats a second make 192 ticks a second, so half a second is 96 ticks.
    unsigned ticks = unsigned(seconds * 2 * kTicksPerBeat);
    std::string track;
    track += std::string("\x00\xC0\x00", 3);                                  // program 1
    track += std::string("\x00\x90", 2) + char(note) + char(127);             // note on
    // The delta is always written in two bytes of 7 bits, the first with its top bit set: 192
    // ticks become 81 40. This holds up to 16383 ticks, about 85 seconds.
    track += char(0x80 | (ticks >> 7)) + std::string(1, char(ticks & 0x7F));  // delta
    track += std::string("\x80", 1) + char(note) + char(64);                  // note off
    save_song(path, track);
}

void write_drum_probe_midi(const std::string& path, int note, int beats)
{
    constexpr int kStroke = 19;             // 0.1 s
    constexpr int kGaps[] = {77, 90, 104};  // 0.40, 0.47, 0.54 s
    auto delta = [](std::string& t, unsigned ticks) {
        if (ticks >= 128) t += char(0x80 | (ticks >> 7));
        t += char(ticks & 0x7F);
    };
    std::string track;
    for (int i = 0; i < beats; ++i) {
        // The gaps run from start to start, and the stroke before has already used 19 ticks, so
        // only the rest is written: 90 - 19 = 71 before the second stroke. The first starts at
        // once.
        delta(track, i == 0 ? 0 : unsigned(kGaps[i % 3] - kStroke));
        track += std::string("\x99", 1) + char(note) + char(100);  // note on, channel 10
        delta(track, kStroke);
        track += std::string("\x89", 1) + char(note) + char(64);  // note off
    }
    save_song(path, track);
}

// A file that cannot be opened gives an empty capture.
Capture Capture::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b(std::istreambuf_iterator<char>(in), {});
    Capture c;
    c.mono.reserve(b.size() / 4);
    c.left.reserve(b.size() / 4);
    c.right.reserve(b.size() / 4);
    // Four bytes make a frame, left channel first and low byte first; an incomplete frame at the
    // end is left out. Silence is stored as 32768, so the bytes 00 80 come out as 0.
    for (size_t i = 0; i + 4 <= b.size(); i += 4) {
        int left = (b[i] | b[i + 1] << 8) - 32768;
        int right = (b[i + 2] | b[i + 3] << 8) - 32768;
        c.mono.push_back((left + right) / 2.0);
        c.left.push_back(float(left));
        c.right.push_back(float(right));
    }
    return c;
}

// Times past the end are cut to the end, and a range without samples gives 0. Neither time may be
// negative, as both are converted to unsigned positions.
double Capture::peak(double from, double to) const
{
    size_t a = std::min(mono.size(), size_t(from * kRate));
    size_t b = std::min(mono.size(), size_t(to * kRate));
    double p = 0;
    for (size_t i = a; i < b; ++i) p = std::max(p, std::fabs(mono[i]));
    return p;
}

double Capture::strongest_hz(double from, double to, double lo, double hi) const
{
    const double kPi = std::acos(-1.0);
    size_t a = std::min(mono.size(), size_t(from * kRate));
    size_t b = std::min(mono.size(), size_t(to * kRate));
    // Starting below zero lets even a silent stretch, whose power is 0, pick a frequency: it
    // returns lo. On a tie the lower frequency stays.
    double best_hz = 0, best = -1;
    for (double hz = lo; hz <= hi; hz += 1) {
        // Goertzel: the energy of one frequency.
        double w = 2 * std::cos(2 * kPi * hz / kRate), s1 = 0, s2 = 0;
        for (size_t i = a; i < b; ++i) {
            double s0 = mono[i] + w * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The last two values of the recurrence are enough for the squared magnitude; the phase is
        // not needed.
        double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        if (power > best) best = power, best_hz = hz;
    }
    return best_hz;
}

void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting from the top bit down as i counts
    // up. For 8 elements, 1 swaps with 4 and 3 with 6; the test i < j keeps a pair from being
    // swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one, doubling until the whole is
    // covered. The result is not scaled: n ones give n in the first element.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                // Both values are copied before either place is overwritten, as each result needs
                // both.
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

std::vector<Capture::Stretch> Capture::sounds(double silent, double gap) const
{
    constexpr size_t kWindow = kRate / 100;
    std::vector<Stretch> found;
    for (size_t at = 0; at < mono.size(); at += kWindow) {
        const double from = double(at) / kRate, to = double(at + kWindow) / kRate;
        if (peak(from, to) <= silent) continue;
        // Loud windows side by side have no distance between them and so join. With a gap of 0.05,
        // a sound ending at 0.01 s also takes in one starting at 0.05 s. The end is capped because
        // the last window may reach past the capture.
        if (!found.empty() && from - found.back().to < gap)
            found.back().to = std::min(to, seconds());
        else
            found.push_back({from, std::min(to, seconds())});
    }
    return found;
}

void Capture::save_wav(const std::string& path, double from, double to) const
{
    // A start before zero is moved to zero and both ends are cut to the capture, so a range that
    // is reversed or lies outside gives a WAV without samples.
    const size_t a = std::min(left.size(), size_t(std::max(0.0, from) * kRate));
    const size_t b = std::min(left.size(), size_t(std::max(0.0, to) * kRate));
    std::string pcm;
    for (size_t i = a; i < b; ++i) {
        // WAV samples of 16 bits are signed, so the capture's offset is not added back; the mask
        // keeps the two's complement form, and -1 becomes FF FF.
        put16(pcm, unsigned(int(left[i])) & 0xFFFF);
        put16(pcm, unsigned(int(right[i])) & 0xFFFF);
    }
    std::string w = "RIFF";
    put32(w, 36 + pcm.size());
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);  // PCM
    put16(w, 2);  // stereo
    put32(w, unsigned(kRate));
    put32(w, unsigned(kRate) * 4);  // bytes a second
    put16(w, 4);                    // block align
    put16(w, 16);                   // bits
    w += "data";
    put32(w, pcm.size());
    save(path, w + pcm);
}
