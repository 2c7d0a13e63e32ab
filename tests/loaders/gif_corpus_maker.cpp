// Writes GIF files with giflib's encoder for the decoder tests and the
// benchmark: GIF87a and GIF89a, global and local colour tables of 1 to 8
// bits, several images in a file, images smaller than the logical screen or
// crossing its edge, interlaced images, extensions, and noise that fills the
// LZW table. Usage: gif_corpus_maker OUTPUT_FOLDER
#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
struct Image {
    int left, top, width, height;
    bool interlaced;
    int local_bits;  // 0: no local colour table
    uint32_t seed;
    bool noise;  // random pixels rather than a smooth pattern
};

struct File {
    std::string name;
    bool gif89;
    int width, height;
    int global_bits;  // 0: no global colour table
    std::vector<Image> images;
    bool extensions;  // graphic control (colour 5 transparent), comment, application
};

uint32_t mix(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

ColorMapObject* colour_table(int bits, uint32_t seed)
{
    std::vector<GifColorType> colours(size_t(1) << bits);
    for (size_t i = 0; i < colours.size(); ++i) {
        uint32_t h = mix(seed * 977u + uint32_t(i));
        colours[i] = {uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16)};
    }
    // Components whose division by 4 is easy to get wrong.
    colours[0] = {255, 130, 3};
    return GifMakeMapObject(int(colours.size()), colours.data());
}

uint8_t pixel(const Image& im, int x, int y, int colours)
{
    if (im.noise) return uint8_t(mix(im.seed ^ uint32_t(y * 65536 + x)) % uint32_t(colours));
    return uint8_t((x / 3 + y / 2 + (x * y) / 7 + int(im.seed)) % colours);
}

// giflib writes the lines in the order given: an interlaced image gets them
// in the order of its four passes.
std::vector<int> line_order(int height, bool interlaced)
{
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    const int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        for (int y = first[p]; y < height; y += step[p]) order.push_back(y);
    return order;
}

bool put_extensions(GifFileType* g)
{
    const uint8_t control[4] = {0x01, 10, 0, 5};  // transparent colour 5
    const uint8_t app[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const uint8_t loop[3] = {1, 0, 0};
    return EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
           EGifPutComment(g, "made for the decoder tests") == GIF_OK &&
           EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(g, 11, app) == GIF_OK &&
           EGifPutExtensionBlock(g, 3, loop) == GIF_OK && EGifPutExtensionTrailer(g) == GIF_OK;
}

bool write(const std::string& folder, const File& f)
{
    int error = 0;
    GifFileType* g = EGifOpenFileName((folder + "/" + f.name).c_str(), false, &error);
    if (!g) return false;
    EGifSetGifVersion(g, f.gif89);
    ColorMapObject* global = f.global_bits ? colour_table(f.global_bits, 1) : nullptr;
    bool ok = EGifPutScreenDesc(g, f.width, f.height, 8, 0, global) == GIF_OK;
    GifFreeMapObject(global);
    uint32_t table_seed = 2;
    for (const Image& im : f.images) {
        if (!ok) break;
        if (f.extensions) ok = put_extensions(g);
        ColorMapObject* local = im.local_bits ? colour_table(im.local_bits, table_seed++) : nullptr;
        const int colours = 1 << (im.local_bits ? im.local_bits : f.global_bits);
        ok = ok && EGifPutImageDesc(g, im.left, im.top, im.width, im.height, im.interlaced,
                                    local) == GIF_OK;
        GifFreeMapObject(local);
        std::vector<GifPixelType> line(size_t(im.width));
        for (int y : line_order(im.height, im.interlaced)) {
            if (!ok) break;
            for (int x = 0; x < im.width; ++x) line[size_t(x)] = pixel(im, x, y, colours);
            ok = EGifPutLine(g, line.data(), im.width) == GIF_OK;
        }
    }
    return EGifCloseFile(g, &error) == GIF_OK && ok;
}

std::vector<File> corpus()
{
    std::vector<File> files = {
        {"giflib_87a_global8.gif", false, 64, 48, 8, {{0, 0, 64, 48, false, 0, 1, false}}, false},
        {"giflib_89a_extensions.gif", true, 80, 40, 4, {{10, 5, 40, 20, false, 0, 2, false}}, true},
        {"giflib_layers.gif",
         true,
         90,
         70,
         3,
         {{0, 0, 90, 70, false, 0, 3, false},
          {20, 10, 50, 30, true, 1, 4, false},
          {45, 40, 37, 41, true, 7, 5, true},     // interlaced, crosses the bottom edge
          {70, 50, 37, 30, false, 5, 6, false}},  // crosses the screen's right and bottom edges
         true},
        {"giflib_local_only.gif",
         true,
         50,
         50,
         0,
         {{0, 0, 50, 25, false, 5, 7, false}, {3, 20, 40, 30, true, 2, 8, true}},
         false},
        {"giflib_noise.gif", false, 160, 100, 8, {{0, 0, 160, 100, false, 0, 9, true}}, false},
        {"giflib_tall_interlaced.gif",
         true,
         16,
         37,
         6,
         {{0, 0, 16, 37, true, 0, 10, false}},
         false},
    };
    for (int bits = 1; bits <= 8; ++bits) {
        files.push_back({"giflib_bits_" + std::to_string(bits) + ".gif",
                         bits % 2 == 0,
                         33,
                         17,
                         bits,
                         {{0, 0, 33, 17, bits % 2 == 1, 0, uint32_t(bits), bits > 4}},
                         false});
    }
    return files;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    for (const File& f : corpus())
        if (!write(argv[1], f)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], f.name.c_str());
            return 1;
        }
    return 0;
}
