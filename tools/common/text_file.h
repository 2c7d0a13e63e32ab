// Reading the line-based text formats of assets/: '#' starts a comment,
// blank lines are skipped, and every error names the file and line.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct TextLine {
    std::string file;
    int number;
    std::string text;  // without the comment and trailing blanks
    std::string where() const { return file + ":" + std::to_string(number); }
};

// Throws std::runtime_error when the file cannot be read.
std::vector<TextLine> read_text_lines(const std::string& path);

std::vector<std::string> split_words(const std::string& text);

// Whole-word numbers; throw std::runtime_error naming the line otherwise.
int parse_int(const std::string& word, const TextLine& line);
double parse_double(const std::string& word, const TextLine& line);

// Writes the file whole or throws; the build never sees half a file.
void write_file(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace tools
