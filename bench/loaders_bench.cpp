// The media loaders' speed: our GIF decoder against giflib's on the same
// files in one run, and the time to build both program fonts.
//   build/bench/loaders_bench
// BM_GifRatio reports ours_over_giflib, the ratio of the two decode times
// measured in alternation. BM_GifRatioByClass measures that ratio file by
// file over the loader tests' corpus, the game's own images and generated
// full-screen scenes and small sprites, and prints the median of each class
// and of all files:
//   build/bench/loaders_bench --benchmark_filter=ByClass
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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
    int width = 320, height = 200;
};
constexpr BENCH_FILE files[] = {
    {"art", false, false}, {"noise", true, false}, {"art_interlaced", false, true}};
// Sprites of the sizes the game's own have, and a few screens more.
constexpr BENCH_FILE sprites[] = {
    {"sprite_16x16", false, false, 16, 16}, {"sprite_16x16_noise", true, false, 16, 16},
    {"sprite_24x30", false, false, 24, 30}, {"sprite_32x20", false, false, 32, 20},
    {"sprite_50x35", false, false, 50, 35}, {"sprite_50x35_noise", true, false, 50, 35},
    {"sprite_64x48", false, false, 64, 48}, {"sprite_40x40_interlaced", false, true, 40, 40},
};
constexpr BENCH_FILE screens[] = {
    {"screen_art", false, false},
    {"screen_noise", true, false},
    {"screen_interlaced", false, true},
    {"screen_noise_interlaced", true, true},
    {"screen_640x480", false, false, 640, 480},
};

std::string folder;

std::string path_of(const BENCH_FILE& f) { return folder + "/" + f.name + ".gif"; }

uint8_t pixel(const BENCH_FILE& f, int x, int y)
{
    if (f.noise) {
        uint32_t v = uint32_t(y * 65536 + x) * 2654435761u;
        return uint8_t(v >> 24);
    }
    const int cx = f.width / 2, cy = f.height / 2;
    return uint8_t((x / 8 + y / 5 + ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 900) % 256);
}

void write(const BENCH_FILE& f)
{
    int error = 0;
    GifFileType* g = EGifOpenFileName(path_of(f).c_str(), false, &error);
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    const int width = f.width, height = f.height;
    EGifPutScreenDesc(g, width, height, 8, 0, map);
    EGifPutImageDesc(g, 0, 0, width, height, f.interlaced, nullptr);
    std::vector<int> rows;
    const int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < (f.interlaced ? 4 : 1); ++p)
        for (int y = f.interlaced ? first[p] : 0; y < height; y += f.interlaced ? step[p] : 1)
            rows.push_back(y);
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
    for (const BENCH_FILE& f : sprites) write(f);
    for (const BENCH_FILE& f : screens) write(f);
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

// ---- the ratio file by file, by class -----------------------------------------

struct CLASS_FILE {
    std::string klass;
    std::string path;
};

// The GIF objects of the game's datafile, written out as files so that both
// decoders read them alike.
std::vector<CLASS_FILE> game_images()
{
    std::vector<CLASS_FILE> out;
    const std::string datafile = std::string(ZENTROK_DATA_DIR) + "/ZENTROK.DAT";
    DATAFILE* d = load_datafile(datafile.c_str());
    if (!d) return out;
    for (DATAFILE* o = d; o->type != DAT_END; ++o) {
        const auto* bytes = static_cast<const char*>(o->dat);
        if (o->size < 3 || std::string(bytes, 3) != "GIF") continue;
        const std::string path = folder + "/game_" + get_datafile_property(o, DAT_NAME) + ".gif";
        std::ofstream(path, std::ios::binary).write(bytes, o->size);
        out.push_back({"game images", path});
    }
    unload_datafile(d);
    return out;
}

std::vector<CLASS_FILE> class_files()
{
    std::vector<CLASS_FILE> out;
    std::vector<std::string> corpus;
    for (const auto& e : std::filesystem::directory_iterator(ZENTROK_GIF_CORPUS))
        if (e.path().extension() == ".gif") corpus.push_back(e.path().string());
    std::sort(corpus.begin(), corpus.end());
    for (const std::string& p : corpus) out.push_back({"test corpus", p});
    for (const CLASS_FILE& f : game_images()) out.push_back(f);
    for (const BENCH_FILE& f : screens) out.push_back({"screens", path_of(f)});
    for (const BENCH_FILE& f : sprites) out.push_back({"sprites", path_of(f)});
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Ours over giflib on one file: both decoders in turn, each repeated for a
// slice of about a millisecond, over several rounds; the median of the
// rounds' ratios.
double file_ratio(const std::string& path)
{
    using clock = std::chrono::steady_clock;
    auto time_of = [&](auto decode, int reps) {
        const auto t0 = clock::now();
        for (int i = 0; i < reps; ++i) decode(path);
        return std::chrono::duration<double>(clock::now() - t0).count();
    };
    int reps = 1;
    while (time_of(decode_giflib, reps) < 1e-3 && reps < 1 << 16) reps *= 2;
    std::vector<double> ratios;
    for (int round = 0; round < 15; ++round) {
        const double ours = time_of(decode_ours, reps);
        const double theirs = time_of(decode_giflib, reps);
        ratios.push_back(ours / theirs);
    }
    return median(ratios);
}

void BM_GifRatioByClass(benchmark::State& state)
{
    set_up();
    std::map<std::string, std::vector<double>> by_class;
    std::map<std::string, std::pair<double, std::string>> slowest;
    std::vector<double> all;
    for (auto _ : state) {
        by_class.clear();
        all.clear();
        for (const CLASS_FILE& f : class_files()) {
            const double r = file_ratio(f.path);
            by_class[f.klass].push_back(r);
            all.push_back(r);
            if (r > slowest[f.klass].first) slowest[f.klass] = {r, f.path};
        }
    }
    std::printf("\nGIF decode time, ours over giflib (median of each file's ratio)\n");
    std::printf("%-14s %6s %8s %8s %8s  %s\n", "class", "files", "median", "lowest", "highest",
                "highest on");
    for (const auto& [klass, ratios] : by_class) {
        std::printf("%-14s %6zu %8.3f %8.3f %8.3f  %s\n", klass.c_str(), ratios.size(),
                    median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()),
                    std::filesystem::path(slowest[klass].second).filename().c_str());
        state.counters[klass] = median(ratios);
    }
    std::printf("%-14s %6zu %8.3f %8.3f %8.3f\n\n", "all files", all.size(), median(all),
                *std::min_element(all.begin(), all.end()),
                *std::max_element(all.begin(), all.end()));
    state.counters["all_files"] = median(all);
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
BENCHMARK(BM_GifRatioByClass)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BuildProgramFonts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return 0;
}
