// CPU time of one game frame's work (everything between two frame waits:
// the song step, the keys, every object, the status line, the copy to the
// screen) over a long scripted game, against the 10-tick frame of 26.82 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "game/game.h"
#include "game_replay.h"
#include "harness.h"
#include "hiscore/hiscore.h"
#include "platform/screen_tag.h"
#include "shell/tick_timer.h"
#include "scripted_player.h"

namespace {
constexpr int kFrames = 12000;
constexpr double kBudgetMs = kGameFrameTicks * double(kTickPitTicks) / kPitHz * 1000.0;  // 26.82 ms

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Plays one scripted game of kFrames frames; returns each frame's CPU time.
std::vector<double> frame_times()
{
    harness::reset();
    harness::start_graphics();
    static bool stubs = false;
    if (!stubs) harness::load_stub_resources();
    stubs = true;
    hiscore_reset(hall_of_fame);
    harness::place_random(4242);

    std::vector<double> times;
    times.reserve(kFrames);
    double wait_ended = 0;
    int frame = 0;
    harness::PlayerOptions options;
    options.immortal = true;
    options.song_change_every = 300;
    harness::on_tick = [&](long) { wait_ended = cpu_ms(); };
    harness::on_wait = [&](int) {
        if (current_screen() != Screen::game) return;
        double now = cpu_ms();
        if (frame > 0) times.push_back(now - wait_ended);  // frame 0 also holds the start
        harness::scripted_player(frame++, options);
        if (frame > kFrames) harness::stop();
    };
    harness::run(play_game);
    harness::reset();
    return times;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

void BM_GameFrame(benchmark::State& state)
{
    std::vector<double> times;
    for (auto _ : state) {
        times = frame_times();
        double total = 0;
        for (double t : times) total += t;
        state.SetIterationTime(total / 1e3);
    }
    double median = percentile(times, 0.5);
    double p99 = percentile(times, 0.99);
    state.counters["frames"] = double(times.size());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = percentile(times, 1.0);
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["p99_share_of_budget"] = p99 / kBudgetMs;
    std::printf("game frame: %zu frames, median %.4f ms, p99 %.4f ms, budget %.2f ms\n",
                times.size(), median, p99, kBudgetMs);
}
BENCHMARK(BM_GameFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
