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
// The widest span a stroke is looked for in: with kAfter, short of the
// shortest gap between strokes (0.40 s), so the next one is never taken.
constexpr double kWidest = 0.2;

double peak(const Capture& c, size_t from, size_t to)
{
    double p = 0;
    for (size_t i = from; i < std::min(to, c.mono.size()); ++i)
        p = std::max(p, std::fabs(c.mono[i]));
    return p;
}
}  // namespace

bool StrokeTiming::judged() const { return std::isfinite(within); }
bool StrokeTiming::heard() const { return !std::isnan(delay); }

std::vector<StrokeTiming> stroke_timings(const Capture& capture, const song_capture::Report& report)
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    std::vector<StrokeTiming> timings;
    for (const song_capture::SentNote& note : report.notes) {
        // The songs run on the sound's clock: the note can sound from the
        // start of the mix it was sent for, and not before.
        const song_capture::Report::Span span{note.sounds_from, note.sounds_from};
        if (!(span.to - span.from <= kWidest)) {
            timings.push_back({kNone, std::numeric_limits<double>::infinity()});
            continue;
        }
        const auto index = [](double t) { return size_t(std::max(0.0, t) * Capture::kRate); };
        // Nothing of the stroke can be in the capture before span.from.
        const size_t from = index(span.from), to = index(span.to + kAfter);
        const double top = peak(capture, from, to);
        const double before = peak(capture, index(span.from - kBefore), from);
        const double at = (span.from + span.to) / 2;
        StrokeTiming t{kNone, (span.to - span.from) / 2};
        if (top >= kLoud && top >= kAbove * before) {
            size_t i = from;
            while (std::fabs(capture.mono[i]) < before + kStart * (top - before)) ++i;
            t.delay = double(i) / Capture::kRate - at;
        }
        timings.push_back(t);
    }
    return timings;
}

std::vector<double> stroke_delays(const Capture& capture, const song_capture::Report& report)
{
    std::vector<double> delays;
    for (const StrokeTiming& t : stroke_timings(capture, report)) delays.push_back(t.delay);
    return delays;
}
