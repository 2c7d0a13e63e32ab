/*
 * Reduces a true-colour canvas to palette indexes by ordered dithering and a nearest-colour search
 * limited to the entries a caller allows. The list of those entries can be parsed from words such
 * as "16-31". All colour arithmetic stays in the 6-bit scale that canvas and palette share.
 */
#include "common/quantize.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace tools {

namespace {

// The 4x4 Bayer matrix, thresholds 0-15.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// Distance weighted towards green, as the eye is most sensitive to it.
double distance(const Rgb& c, const Rgb6& p) {
    const double dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Rejects trailing characters, which stoi alone would accept: "12x" stops after two characters and
// throws.
int parse_index(const std::string& s) {
    size_t used = 0;
    const int v = std::stoi(s, &used);
    if (used != s.size() || v < 0 || v > 255) throw std::invalid_argument(s);
    return v;
}

}  // namespace

IndexedImage quantize(const Canvas& canvas, const Palette& palette, const std::vector<int>& allowed, double dither) {
    if (allowed.empty()) throw std::invalid_argument("no palette entries allowed");
    IndexedImage out(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Skipped pixels keep the 0 the image was filled with, even when 0 is not among the
            // allowed entries.
            if (canvas.cover(x, y) < 0.5) continue;
            // Thresholds 0 to 15 become offsets from -0.469 to +0.469 times dither, which average
            // zero over each 4x4 block, so overall brightness is kept. A dither of 0 turns the
            // pattern off.
            const double offset = ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * dither;
            const Rgb c = canvas.at(x, y) + Rgb{offset, offset, offset};
            int best = allowed.front();
            double best_d = std::numeric_limits<double>::max();
            for (int i : allowed) {
                const double d = distance(c, palette[i]);
                // On a tie the entry earlier in the list wins, so the order of allowed matters.
                if (d < best_d) best_d = d, best = i;
            }
            out.at(x, y) = static_cast<uint8_t>(best);
        }
    }
    return out;
}

std::vector<int> parse_index_list(const std::vector<std::string>& words) {
    std::vector<int> out;
    for (const auto& w : words) {
        try {
            const auto dash = w.find('-');
            if (dash == std::string::npos) {
                out.push_back(parse_index(w));
                continue;
            }
            // "16-18" adds 16, 17 and 18. In "-5" the part before the dash is empty, so stoi
            // throws and the word is refused.
            const int lo = parse_index(w.substr(0, dash)), hi = parse_index(w.substr(dash + 1));
            if (hi < lo) throw std::invalid_argument(w);
            for (int i = lo; i <= hi; ++i) out.push_back(i);
        } catch (const std::exception&) {
            // Replaces the various parsing errors with one message that names the whole word.
            throw std::invalid_argument("\"" + w + "\" is not a palette index or range");
        }
    }
    return out;
}

}  // namespace tools
