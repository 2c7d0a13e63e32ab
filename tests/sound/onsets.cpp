#include "onsets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio_files.h"
#include "song_capture.h"

namespace {
constexpr double kBefore =
    0.030;  // seconds before where a stroke was written: what sounds before it
constexpr double kAfter =
    0.150;  // and after: longer than any synthesiser's delay, shorter than a gap
constexpr double kStart =
    0.25;  // of the way from what sounded before to the stroke's peak: its start
constexpr double kLoud = 1000;  // a peak below this is no stroke
constexpr double kAbove = 2;    // a stroke's peak against what sounded just before it

double peak(const Capture& c, size_t from, size_t to)
{
    double p = 0;
    for (size_t i = from; i < std::min(to, c.mono.size()); ++i)
        p = std::max(p, std::fabs(c.mono[i]));
    return p;
}
}  // namespace

std::vector<double> stroke_delays(const Capture& capture, const song_capture::Report& report)
{
    std::vector<double> delays;
    for (const song_capture::SentNote& note : report.notes) {
        const double at = report.written(note.at);
        const auto index = [](double t) { return size_t(std::max(0.0, t) * Capture::kRate); };
        const size_t from = index(at), to = index(at + kAfter);
        const double top = peak(capture, from, to);
        const double before = peak(capture, index(at - kBefore), from);
        double delay = std::numeric_limits<double>::quiet_NaN();
        if (top >= kLoud && top >= kAbove * before) {
            size_t i = from;
            while (std::fabs(capture.mono[i]) < before + kStart * (top - before)) ++i;
            delay = double(i) / Capture::kRate - at;
        }
        delays.push_back(delay);
    }
    return delays;
}
