// The logo's source: letter shapes as grids of cells and the word they
// spell.
//
//   cell W H        pixels per cell
//   gap G           pixels between letters
//   word TEXT
//   letter C        then the letter's rows, X for ink, '.' for none
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools {

struct LogoSource {
    int cell_w = 0, cell_h = 0, gap = 0;
    std::string word;
    std::map<char, std::vector<std::string>> letters;
};

// Throws std::runtime_error on a malformed file, a letter of the word that
// has no grid, or letters of unequal height.
LogoSource read_logo_file(const std::string& path);

}  // namespace tools
