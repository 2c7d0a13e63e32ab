/*
 * Interprets a scene line by line. The size line creates the canvas, allow and dither only store
 * settings, and any other word is looked up in a table that maps it to a painter call. The
 * argument count is checked against that table before the call, so its functions can index the
 * numbers directly. After the last line the canvas goes to quantize with the stored settings.
 */
#include "scene/scene_file.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/canvas.h"
#include "common/quantize.h"
#include "common/text_file.h"
#include "scene/painters.h"

namespace tools {

namespace {

using Args = std::vector<double>;

// args must cover the highest index that run reads, since run does no check of its own.
struct Command {
    size_t args;
    std::function<void(Canvas&, const Args&)> run;
};

// Takes three numbers in a row from i: gradient's rgb_at(a, 5) reads 5, 6 and 7, which makes its
// count 8.
Rgb rgb_at(const Args& a, size_t i) { return {a[i], a[i + 1], a[i + 2]}; }
// The casts drop the fraction, so 10.9 becomes 10.
Box box_at(const Args& a, size_t i) {
    return {static_cast<int>(a[i]), static_cast<int>(a[i + 1]), static_cast<int>(a[i + 2]), static_cast<int>(a[i + 3])};
}
// A double holds every 32-bit integer exactly, so a whole seed arrives unchanged.
uint32_t seed_at(const Args& a, size_t i) { return static_cast<uint32_t>(a[i]); }

// Built on the first call and kept. Each entry follows its painter's parameter order, a colour
// taking three places: planet reads its centre and radius from 0 to 2, dark from 3, light from 6,
// the light's direction from 9 and 10, banding from 11 and the seed from 12.
const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table = {
        {"gradient",
         {8,
          [](Canvas& c, const Args& a) {
              paint_gradient(c, static_cast<int>(a[0]), rgb_at(a, 1), static_cast<int>(a[4]), rgb_at(a, 5));
          }}},
        {"glow", {7, [](Canvas& c, const Args& a) { paint_glow(c, a[0], a[1], a[2], a[3], rgb_at(a, 4)); }}},
        {"nebula",
         {9, [](Canvas& c,
                const Args& a) { paint_nebula(c, a[0], a[1], a[2], a[3], rgb_at(a, 4), a[7], seed_at(a, 8)); }}},
        {"stars",
         {8, [](Canvas& c,
                const Args& a) { paint_stars(c, static_cast<int>(a[0]), box_at(a, 1), a[5], a[6], seed_at(a, 7)); }}},
        {"sparkle",
         {4,
          [](Canvas& c, const Args& a) {
              paint_sparkle(c, static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), a[3]);
          }}},
        {"planet",
         {13,
          [](Canvas& c, const Args& a) {
              paint_planet(c, a[0], a[1], a[2], rgb_at(a, 3), rgb_at(a, 6), a[9], a[10], a[11], seed_at(a, 12));
          }}},
        {"atmosphere",
         {9, [](Canvas& c, const Args& a) { paint_atmosphere(c, a[0], a[1], a[2], a[3], rgb_at(a, 4), a[7], a[8]); }}},
        {"calm", {5, [](Canvas& c, const Args& a) { paint_calm(c, box_at(a, 0), a[4]); }}},
    };
    return table;
}

}  // namespace

IndexedImage render_scene_file(const std::string& path, const Palette& palette) {
    const auto lines = read_text_lines(path);
    std::unique_ptr<Canvas> canvas;
    std::vector<int> allowed;
    double dither = 0;
    for (const auto& line : lines) {
        auto words = split_words(line.text);
        // Relies on read_text_lines giving no line without a word.
        const std::string name = words[0];
        // With the command word gone, words.size() is the argument count itself.
        words.erase(words.begin());
        if (name == "size") {
            if (canvas || words.size() != 2)
                throw std::runtime_error(line.where() + ": \"size W H\" comes first, once");
            canvas = std::make_unique<Canvas>(parse_int(words[0], line), parse_int(words[1], line));
            continue;
        }
        if (!canvas) throw std::runtime_error(line.where() + ": \"size W H\" must come first");
        if (name == "allow") {
            try {
                // parse_index_list is not given the line, so its error is caught here and thrown
                // again with the position added. A second allow line replaces the first.
                allowed = parse_index_list(words);
            } catch (const std::invalid_argument& e) {
                throw std::runtime_error(line.where() + ": " + e.what());
            }
            continue;
        }
        if (name == "dither") {
            if (words.size() != 1) throw std::runtime_error(line.where() + ": \"dither AMOUNT\"");
            // Applies to the whole picture wherever the line stands, as it is used only at the
            // end; the last one wins.
            dither = parse_double(words[0], line);
            continue;
        }
        const auto it = commands().find(name);
        if (it == commands().end()) throw std::runtime_error(line.where() + ": unknown command \"" + name + "\"");
        if (words.size() != it->second.args)
            throw std::runtime_error(line.where() + ": \"" + name + "\" takes " + std::to_string(it->second.args) +
                                     " numbers");
        Args args;
        for (const auto& w : words) args.push_back(parse_double(w, line));
        it->second.run(*canvas, args);
    }
    if (!canvas) throw std::runtime_error(path + ": empty scene");
    // Checked after the loop because allow may stand anywhere below size.
    if (allowed.empty()) throw std::runtime_error(path + ": no \"allow\" line");
    return quantize(*canvas, palette, allowed, dither);
}

}  // namespace tools
