#include "onsets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>

#include "audio_files.h"

namespace {
constexpr size_t kFrame = 512, kHop = 128;  // a rise is placed to 2.9 ms
constexpr double kBandEdges[] = {0, 200, 800, 3200, 1e9};
constexpr int kBands = 4;
constexpr double kQuiet = 1e2;       // mean square below which a band is silent
constexpr double kRise = 0.3;        // a rise: summed over the bands, in log10 of energy
constexpr double kAttack = 0.5;      // the start of an attack: its rise this near the largest
constexpr double kRival = 0.8;       // another rise this large near it makes a start unclear
constexpr double kNear = 0.030;      // seconds either side of a moment a rise may be
constexpr double kMerge = 0.020;     // moments closer than this are one
constexpr double kFirstLook = 0.060; // seconds either side looked at for the driver's delay

// The rise of the loudness in each hop over the one two hops before it,
// summed over the bands that rose: a drum, a bass note and a chord each
// show, whatever the instruments sound like.
std::vector<double> loudness_rise(const std::vector<double>& mono, int rate)
{
    std::vector<std::array<double, kBands>> level;
    std::vector<std::complex<double>> a(kFrame);
    for (size_t at = 0; at + kFrame <= mono.size(); at += kHop) {
        for (size_t i = 0; i < kFrame; ++i)
            a[i] = mono[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame));
        fft(a);
        std::array<double, kBands> e{};
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double hz = double(k) * rate / kFrame;
            int b = 0;
            while (hz >= kBandEdges[b + 1]) ++b;
            e[size_t(b)] += std::norm(a[k]) / double(kFrame * kFrame);
        }
        for (double& x : e) x = std::log10(std::max(x, kQuiet));
        level.push_back(e);
    }
    std::vector<double> r(level.size(), 0);
    for (size_t t = 2; t < level.size(); ++t)
        for (int b = 0; b < kBands; ++b) r[t] += std::max(0.0, level[t][b] - level[t - 2][b]);
    return r;
}

// The time of hop t: the middle of the two hops whose rise it measures.
double hop_time(size_t t, int rate) { return (double(t) * kHop + kFrame / 2.0 - kHop) / rate; }
size_t hop_at(double seconds, int rate)
{
    const double t = (seconds * rate - kFrame / 2.0 + kHop) / kHop;
    return t < 0 ? 0 : size_t(std::lround(t));
}

// The largest rise within `near` seconds of time t, and its hop. A rise
// that another, more than two hops away, comes close to is no clear start:
// its size is given as 0.
std::pair<double, size_t> rise_near(const std::vector<double>& r, double t, int rate, double near)
{
    const size_t lo = hop_at(t - near, rate), hi = std::min(r.size(), hop_at(t + near, rate) + 1);
    std::pair<double, size_t> best{0, 0};
    for (size_t i = lo; i < hi; ++i)
        if (r[i] > best.first) best = {r[i], i};
    for (size_t i = lo; i < hi; ++i)
        if ((i + 2 < best.second || i > best.second + 2) && r[i] > kRival * best.first)
            return {0, best.second};
    // A slow attack rises over several hops: its start is where the rise
    // first comes near its largest.
    size_t start = best.second;
    while (start > lo && r[start - 1] >= kAttack * best.first) --start;
    return {best.first, start};
}
}  // namespace

std::vector<size_t> note_moments(const std::vector<double>& note_starts)
{
    std::vector<size_t> moments;
    for (size_t i = 0; i < note_starts.size(); ++i)
        if (moments.empty() || note_starts[i] - note_starts[moments.back()] >= kMerge)
            moments.push_back(i);
    return moments;
}

HeardOnsets hear_onsets(const Capture& capture, const std::vector<double>& moments,
                        const std::function<double(double)>& written)
{
    const int rate = Capture::kRate;
    const std::vector<double> r = loudness_rise(capture.mono, rate);
    HeardOnsets h;
    h.offsets.assign(moments.size(), std::numeric_limits<double>::quiet_NaN());
    h.at.assign(moments.size(), 0);
    if (moments.empty() || r.empty()) return h;
    // The sound driver's delay: the middle of how late the rises come
    // against where the moments were written.
    std::vector<double> late;
    for (double m : moments) {
        const double at = written(m);
        const auto [rise, hop] = rise_near(r, at, rate, kFirstLook);
        if (rise >= kRise) late.push_back(hop_time(hop, rate) - at);
    }
    if (late.empty()) return h;
    std::nth_element(late.begin(), late.begin() + long(late.size() / 2), late.end());
    const double delay = h.delay = late[late.size() / 2];
    for (size_t i = 0; i < moments.size(); ++i) {
        const double at = written(moments[i]) + delay;
        h.at[i] = at;
        const auto [rise, hop] = rise_near(r, at, rate, kNear);
        if (rise < kRise) continue;
        h.offsets[i] = hop_time(hop, rate) - at;
        ++h.heard;
    }
    return h;
}

namespace {
constexpr size_t kChromaFrame = 4096;               // 93 ms, from just after the moment
constexpr double kChromaFrom = 0.010;               // seconds after the moment
constexpr double kLowestHz = 60, kHighestHz = 4000;  // where the notes' pitches are

// The energy of each pitch class in the frame from t on, normalised.
std::array<double, 12> pitch_classes(const Capture& c, double t)
{
    std::array<double, 12> pc{};
    const long from = long(t * Capture::kRate);
    if (from < 0 || size_t(from) + kChromaFrame > c.mono.size()) return pc;
    std::vector<std::complex<double>> a(kChromaFrame);
    for (size_t i = 0; i < kChromaFrame; ++i)
        a[i] = c.mono[size_t(from) + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kChromaFrame));
    fft(a);
    for (size_t k = 1; k < kChromaFrame / 2; ++k) {
        const double hz = double(k) * Capture::kRate / kChromaFrame;
        if (hz < kLowestHz || hz > kHighestHz) continue;
        const long note = std::lround(69 + 12 * std::log2(hz / 440));
        pc[size_t((note % 12 + 12) % 12)] += std::norm(a[k]);
    }
    double length = 0;
    for (double x : pc) length += x * x;
    length = std::sqrt(length);
    if (length > 0)
        for (double& x : pc) x /= length;
    return pc;
}
}  // namespace

double pitch_likeness(const Capture& a, const HeardOnsets& in_a, const Capture& b,
                      const HeardOnsets& in_b)
{
    const size_t n = std::min(in_a.at.size(), in_b.at.size());
    if (n == 0) return 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto x = pitch_classes(a, in_a.at[i] + kChromaFrom);
        const auto y = pitch_classes(b, in_b.at[i] + kChromaFrom);
        for (size_t k = 0; k < 12; ++k) sum += x[k] * y[k];
    }
    return sum / double(n);
}
