/*
 * Rewrites one status line on stderr with the frames done and the speed since construction.
 * frame_done decides when a new line is due, show prints it, and finish prints the last figures
 * and ends the line.
 */
#include "export/progress.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "export/frame_clock.h"

namespace {
constexpr int64_t kShowAfterNs = 1'000'000'000;
constexpr int64_t kEveryNs = 200'000'000;

int64_t now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
}  // namespace

Progress::Progress(long total_frames)
    : total_(total_frames), start_ns_(now_ns()), on_terminal_(isatty(STDERR_FILENO) != 0)
{}

void Progress::frame_done(long done)
{
    done_ = done;
    // The clock is read only on every 64th frame.
    if (!on_terminal_ || done % 64 != 0) return;
    const int64_t now = now_ns();
    if (now - start_ns_ < kShowAfterNs || now - last_ns_ < kEveryNs) return;
    last_ns_ = now;
    show(now);
}

void Progress::show(int64_t now)
{
    shown_ = true;
    const long done = done_;
    const double seconds = double(now - start_ns_) / 1e9;
    // The carriage return goes back over the old line, and the trailing spaces cover what a longer
    // one left.
    std::fprintf(stderr, "\rExporting: frame %ld of %ld (%ld %%), %.0f frames a second, %.1fx   ",
                 done, total_, total_ > 0 ? done * 100 / total_ : 100L, double(done) / seconds,
                 double(done) * kFrameSeconds / seconds);
    std::fflush(stderr);
}

void Progress::finish()
{
    if (!shown_) return;
    // Shown once more because the last line can be many frames old.
    show(now_ns());  // where it ended
    std::fputs("\n", stderr);
    shown_ = false;
}
