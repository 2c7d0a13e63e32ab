// The frame timer on this machine, with the real backend: the tick rate, the
// period and spread of a 10-tick wait-and-reset frame over 20 s while the
// window shows a picture that changes every frame (as in a game), and the
// processor share of that. Needs a display: xvfb-run -a build/bench/timer_bench
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/allegro312.h"
#include "shell/tick_timer.h"

namespace {
double seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr double kRateSeconds = 6.0;
constexpr double kMeasureSeconds = 20.0;
constexpr int kFrameTicks = 10;
}  // namespace

int main()
{
    allegro_init();
    install_timer();
    install_tick_timer();

    // Tick rate: let the counter run untouched.
    tick_count = 0;
    double t0 = seconds(CLOCK_MONOTONIC);
    while (seconds(CLOCK_MONOTONIC) - t0 < kRateSeconds) {
        timespec nap{0, 50 * 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
    int ticks = tick_count;
    double elapsed = seconds(CLOCK_MONOTONIC) - t0;
    double nominal = double(kPitHz) / double(kTickPitTicks);
    std::printf("tick rate: %.2f Hz over %.1f s (nominal %.2f Hz)\n", ticks / elapsed, elapsed,
                nominal);

    // Frames paced by the wait-and-reset form, each drawing a moving box.
    set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320, 200, 0, 0);
    set_color_depth(8);
    set_pallete(default_palette);
    std::vector<double> periods;
    int frame = 0;
    wait_ticks_and_reset(kFrameTicks);
    double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    double wall0 = seconds(CLOCK_MONOTONIC);
    double last = wall0;
    while (last - wall0 < kMeasureSeconds) {
        clear_to_color(screen, 1);
        rectfill(screen, frame % 280, 50, frame % 280 + 40, 150, 15);
        ++frame;
        wait_ticks_and_reset(kFrameTicks);
        double now = seconds(CLOCK_MONOTONIC);
        periods.push_back((now - last) * 1000.0);
        last = now;
    }
    double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    double wall = last - wall0;

    double mean = 0;
    for (double p : periods) mean += p;
    mean /= double(periods.size());
    double var = 0;
    for (double p : periods) var += (p - mean) * (p - mean);
    double sd = std::sqrt(var / double(periods.size()));
    std::sort(periods.begin(), periods.end());
    auto pct = [&](double q) { return periods[size_t(q * double(periods.size() - 1))]; };
    std::printf(
        "10-tick frame: %zu frames, mean %.3f ms (nominal %.3f), sd %.3f ms, "
        "min %.3f, p50 %.3f, p99 %.3f, max %.3f ms\n",
        periods.size(), mean, 1000.0 * kFrameTicks / nominal, sd, periods.front(), pct(0.5),
        pct(0.99), periods.back());
    std::printf("CPU: %.2f %% of one core (whole process)\n", 100.0 * cpu / wall);
    allegro_exit();
    return 0;
}
