/*
 * Parses the logo's text format into a LogoSource, then checks that the word can be drawn from the
 * letters read. The letter being filled carries over from line to line, so a grid row belongs to
 * the latest letter line above it. The checks on the word wait until the end because it may stand
 * before its letters.
 */
#include "logo/logo_file.h"

#include <stdexcept>

#include "common/text_file.h"

namespace tools {

LogoSource read_logo_file(const std::string& path) {
    LogoSource logo;
    std::vector<std::string>* current = nullptr;
    for (const auto& line : read_text_lines(path)) {
        const auto words = split_words(line.text);
        if (words[0] == "cell" && words.size() == 3) {
            logo.cell_w = parse_int(words[1], line);
            logo.cell_h = parse_int(words[2], line);
        } else if (words[0] == "gap" && words.size() == 2) {
            logo.gap = parse_int(words[1], line);
        } else if (words[0] == "word" && words.size() == 2) {
            logo.word = words[1];
        } else if (words[0] == "letter" && words.size() == 2 && words[1].size() == 1) {
            // Elements of a std::map stay in place when others are added, so the pointer remains
            // valid. A letter named twice goes on adding rows to its first grid.
            current = &logo.letters[words[1][0]];
        } else if (current && words.size() == 1 && words[0].find_first_not_of("X.") == std::string::npos) {
            if (!current->empty() && current->front().size() != words[0].size())
                throw std::runtime_error(line.where() + ": rows of a letter must be equally wide");
            current->push_back(words[0]);
        } else {
            throw std::runtime_error(line.where() + ": expected cell, gap, word, letter or a row of X and .");
        }
    }
    if (logo.cell_w <= 0 || logo.cell_h <= 0 || logo.word.empty())
        throw std::runtime_error(path + ": needs \"cell W H\" and \"word TEXT\"");
    // 0 means that no letter has been compared yet; empty grids are refused first, so it is never
    // a real height. Letters outside the word may have another height.
    size_t rows = 0;
    for (char ch : logo.word) {
        const auto it = logo.letters.find(ch);
        if (it == logo.letters.end() || it->second.empty())
            throw std::runtime_error(path + ": no grid for the letter " + std::string(1, ch));
        if (rows && it->second.size() != rows) throw std::runtime_error(path + ": letters differ in height");
        rows = it->second.size();
    }
    return logo;
}

}  // namespace tools
