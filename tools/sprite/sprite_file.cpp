/*
 * Parses a text sprite in two passes: the first sorts lines into a legend table and a list of grid
 * rows, the second checks widths and turns characters into palette indices. Because lookups wait
 * until all lines are read, the legend may also follow the grid.
 */
#include "sprite/sprite_file.h"

#include <array>
#include <stdexcept>

#include "common/text_file.h"

namespace tools {

IndexedImage read_sprite_file(const std::string& path) {
    enum class Section { none, legend, grid } section = Section::none;
    std::array<int, 256> legend;
    // -1 marks a character with no entry, since 0 is a valid index.
    legend.fill(-1);
    std::vector<std::string> rows;
    // Runs parallel to rows, so errors found in the second pass can still name the source line.
    std::vector<TextLine> row_lines;

    for (const auto& line : read_text_lines(path)) {
        const auto words = split_words(line.text);
        if (words.size() == 1 && words[0] == "legend") {
            section = Section::legend;
            continue;
        }
        if (words.size() == 1 && words[0] == "grid") {
            section = Section::grid;
            continue;
        }
        switch (section) {
        case Section::none: throw std::runtime_error(line.where() + ": expected \"legend\"");
        case Section::legend: {
            if (words.size() != 2 || words[0].size() != 1)
                throw std::runtime_error(line.where() + ": a legend line is \"CHARACTER INDEX\"");
            const int index = parse_int(words[1], line);
            if (index < 0 || index > 255) throw std::runtime_error(line.where() + ": index outside 0-255");
            // The cast keeps bytes above 127 from becoming negative subscripts where char is
            // signed. A repeated character takes the last index given.
            legend[static_cast<unsigned char>(words[0][0])] = index;
            break;
        }
        case Section::grid:
            if (words.size() != 1) throw std::runtime_error(line.where() + ": a grid row has no blanks");
            rows.push_back(words[0]);
            row_lines.push_back(line);
            break;
        }
    }
    // Must come before rows[0] sets the image width.
    if (rows.empty()) throw std::runtime_error(path + ": no grid");

    IndexedImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        // Checked before the pixel loop, which runs to this row's own length in an image as wide
        // as the first.
        if (rows[y].size() != rows[0].size())
            throw std::runtime_error(row_lines[y].where() + ": row is " + std::to_string(rows[y].size()) +
                                     " wide, the first is " + std::to_string(rows[0].size()));
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const int index = legend[static_cast<unsigned char>(rows[y][x])];
            if (index < 0)
                throw std::runtime_error(row_lines[y].where() + ": '" + std::string(1, rows[y][x]) +
                                         "' is not in the legend");
            image.at(static_cast<int>(x), static_cast<int>(y)) = static_cast<uint8_t>(index);
        }
    }
    return image;
}

}  // namespace tools
