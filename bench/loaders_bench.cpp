// The media loaders' speed: our GIF decoder against giflib's on the same
// files in one run, and the time to build both program fonts.
//   build/bench/loaders_bench
// BM_GifRatio reports ours_over_giflib, the ratio of the two decode times
// measured in alternation.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "loaders/gif_loader.h"
#include "loaders/truetype_font.h"
#include "platform/allegro312.h"

namespace {
// Files the size of the game's screens: smooth art, noise that keeps the
// LZW table clearing, and the art interlaced.
struct BENCH_FILE {
    const char* name;
    bool noise;
    bool interlaced;
};
constexpr BENCH_FILE files[] = {{"art", false, false}, {"noise", true, false}, {"art_interlaced", false, true}};
constexpr int width = 320, height = 200;

std::string folder;

std::string path_of(const BENCH_FILE& f) { return folder + "/" + f.name + ".gif"; }

uint8_t pixel(const BENCH_FILE& f, int x, int y)
{
    if (f.noise) {
        uint32_t v = uint32_t(y * 65536 + x) * 2654435761u;
        return uint8_t(v >> 24);
    }
    return uint8_t((x / 8 + y / 5 + ((x - 160) * (x - 160) + (y - 100) * (y - 100)) / 900) % 256);
}

void write(const BENCH_FILE& f)
{
    int error = 0;
    GifFileType* g = EGifOpenFileName(path_of(f).c_str(), false, &error);
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(g, width, height, 8, 0, map);
    EGifPutImageDesc(g, 0, 0, width, height, f.interlaced, nullptr);
    std::vector<int> rows;
    const int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < (f.interlaced ? 4 : 1); ++p)
        for (int y = f.interlaced ? first[p] : 0; y < height; y += f.interlaced ? step[p] : 1) rows.push_back(y);
    std::vector<GifPixelType> line(width);
    for (int y : rows) {
        for (int x = 0; x < width; ++x) line[size_t(x)] = pixel(f, x, y);
        EGifPutLine(g, line.data(), width);
    }
    GifFreeMapObject(map);
    EGifCloseFile(g, &error);
}

void set_up()
{
    if (!folder.empty()) return;
    allegro_init();
    set_color_depth(8);
    char pattern[] = "/tmp/zentrok-bench-XXXXXX";
    folder = mkdtemp(pattern);
    for (const BENCH_FILE& f : files) write(f);
}

void decode_ours(const std::string& path)
{
    static PALLETE pal;
    BITMAP* bmp = read_gif_bitmap(path.c_str(), pal);
    benchmark::DoNotOptimize(bmp);
    destroy_bitmap(bmp);
}

// giflib's whole decode, then its images laid onto a screen buffer as our
// loader lays them into its bitmap.
void decode_giflib(const std::string& path)
{
    int error = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &error);
    DGifSlurp(g);
    std::vector<uint8_t> screen(size_t(g->SWidth) * size_t(g->SHeight), 0);
    for (int i = 0; i < g->ImageCount; ++i) {
        const GifImageDesc& d = g->SavedImages[i].ImageDesc;
        for (int y = 0; y < d.Height && d.Top + y < g->SHeight; ++y)
            for (int x = 0; x < d.Width && d.Left + x < g->SWidth; ++x)
                screen[size_t(d.Top + y) * size_t(g->SWidth) + size_t(d.Left + x)] =
                    g->SavedImages[i].RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
    }
    benchmark::DoNotOptimize(screen.data());
    DGifCloseFile(g, &error);
}

void BM_GifOurs(benchmark::State& state)
{
    set_up();
    const std::string path = path_of(files[state.range(0)]);
    for (auto _ : state) decode_ours(path);
    state.SetLabel(files[state.range(0)].name);
}

void BM_GifGiflib(benchmark::State& state)
{
    set_up();
    const std::string path = path_of(files[state.range(0)]);
    for (auto _ : state) decode_giflib(path);
    state.SetLabel(files[state.range(0)].name);
}

// Both decoders in turn on every file, so that both see the same machine
// state; the counter is the ratio of the summed times.
void BM_GifRatio(benchmark::State& state)
{
    set_up();
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        for (const BENCH_FILE& f : files) {
            const auto t0 = clock::now();
            decode_ours(path_of(f));
            const auto t1 = clock::now();
            decode_giflib(path_of(f));
            const auto t2 = clock::now();
            ours += t1 - t0;
            theirs += t2 - t1;
        }
    }
    state.counters["ours_over_giflib"] = double(ours.count()) / double(theirs.count());
}

void BM_BuildProgramFonts(benchmark::State& state)
{
    set_up();
    for (auto _ : state) {
        FONT* small = load_truetype_font(ZENTROK_FONT_SMALL, 12, 12, 0);
        FONT* big = load_truetype_font(ZENTROK_FONT_BIG, 25, 25, 0);
        benchmark::DoNotOptimize(small);
        benchmark::DoNotOptimize(big);
        destroy_font(small);
        destroy_font(big);
    }
}
}  // namespace

BENCHMARK(BM_GifOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GifGiflib)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GifRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildProgramFonts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return 0;
}
