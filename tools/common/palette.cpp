#include "common/palette.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/text_file.h"

namespace tools {

namespace {

// The 16 colours of the EGA text palette, as the VGA BIOS loads them.
constexpr std::array<Rgb6, 16> kEga = {{{0, 0, 0},
                                        {0, 0, 42},
                                        {0, 42, 0},
                                        {0, 42, 42},
                                        {42, 0, 0},
                                        {42, 0, 42},
                                        {42, 21, 0},
                                        {42, 42, 42},
                                        {21, 21, 21},
                                        {21, 21, 63},
                                        {21, 63, 21},
                                        {21, 63, 63},
                                        {63, 21, 21},
                                        {63, 21, 63},
                                        {63, 63, 21},
                                        {63, 63, 63}}};

// The grey ramp at 16-31.
constexpr std::array<uint8_t, 16> kGreys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// The five component levels (lowest to highest) of each block of 24 hues at
// 32-247: high, medium and low intensity, each at high, medium and low
// saturation.
constexpr std::array<std::array<uint8_t, 5>, 9> kHueLevels = {{{0, 16, 31, 47, 63},
                                                               {31, 39, 47, 55, 63},
                                                               {45, 49, 54, 58, 63},
                                                               {0, 7, 14, 21, 28},
                                                               {14, 17, 21, 24, 28},
                                                               {20, 22, 24, 26, 28},
                                                               {0, 4, 8, 12, 16},
                                                               {8, 10, 12, 14, 16},
                                                               {11, 12, 13, 15, 16}}};

// One step round the colour wheel, blue - magenta - red - yellow - green -
// cyan - blue: in each sixth one component climbs or falls through the
// levels while the others stay put. Gives level numbers 0..4 for r, g, b.
std::array<int, 3> hue_step(int i) {
    const int k = i % 4;  // position inside the sixth
    switch (i / 4) {
    case 0: return {k, 0, 4};       // blue -> magenta: red rises
    case 1: return {4, 0, 4 - k};   // magenta -> red: blue falls
    case 2: return {4, k, 0};       // red -> yellow: green rises
    case 3: return {4 - k, 4, 0};   // yellow -> green: red falls
    case 4: return {0, 4, k};       // green -> cyan: blue rises
    default: return {0, 4 - k, 4};  // cyan -> blue: green falls
    }
}

}  // namespace

Palette vga_default_palette() {
    Palette p{};
    for (int i = 0; i < 16; ++i) p[i] = kEga[i];
    for (int i = 0; i < 16; ++i) p[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
    for (int block = 0; block < 9; ++block) {
        const auto& lv = kHueLevels[block];
        for (int h = 0; h < 24; ++h) {
            const auto s = hue_step(h);
            p[32 + block * 24 + h] = {lv[s[0]], lv[s[1]], lv[s[2]]};
        }
    }
    for (int i = 248; i < 256; ++i) p[i] = {0, 0, 0};
    return p;
}

Palette load_game_palette(const std::string& ramp_file) {
    Palette p = vga_default_palette();
    for (const auto& line : read_text_lines(ramp_file)) {
        const auto words = split_words(line.text);
        if (words.empty()) continue;
        if (words[0] != "ramp" || words.size() < 3)
            throw std::runtime_error(line.where() + ": expected \"ramp FIRST COUNT stops...\"");
        const int first = parse_int(words[1], line);
        const int count = parse_int(words[2], line);
        std::vector<std::array<double, 3>> stops;
        std::array<double, 3> cur{};
        int n = 0;
        for (size_t w = 3; w < words.size(); ++w) {
            std::string word = words[w];
            const bool ends_stop = !word.empty() && word.back() == ',';
            if (ends_stop) word.pop_back();
            if (!word.empty()) {
                if (n == 3) throw std::runtime_error(line.where() + ": a stop has three components");
                cur[n++] = parse_int(word, line);
            }
            if (ends_stop || w + 1 == words.size()) {
                if (n != 3) throw std::runtime_error(line.where() + ": a stop has three components");
                stops.push_back(cur);
                n = 0;
            }
        }
        if (stops.size() < 2 || count < 2 || first < 0 || first + count > 256)
            throw std::runtime_error(line.where() + ": a ramp needs two stops and must fit in 0-255");
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) * (stops.size() - 1) / (count - 1);
            const size_t s = std::min(static_cast<size_t>(t), stops.size() - 2);
            const double f = t - s;
            Rgb6 c{};
            uint8_t* out[3] = {&c.r, &c.g, &c.b};
            for (int k = 0; k < 3; ++k) {
                const double v = stops[s][k] + (stops[s + 1][k] - stops[s][k]) * f;
                if (v < 0 || v > 63) throw std::runtime_error(line.where() + ": components are 0-63");
                *out[k] = static_cast<uint8_t>(std::lround(v));
            }
            p[first + i] = c;
        }
    }
    return p;
}

}  // namespace tools
