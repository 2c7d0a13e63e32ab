/*
 * Turns a text file into numbered lines without comments, splits these into words and converts
 * words to numbers. read_text_lines comes first; its lines feed split_words and are handed on to
 * the parsers, so that an error can name its place. write_file stands apart from these and goes
 * through a temporary file.
 */
#include "common/text_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

std::vector<TextLine> read_text_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::vector<TextLine> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const auto hash = raw.find('#');
        // The comment starts at the first '#' wherever it stands, even inside a word: "gap 2#x"
        // becomes "gap 2".
        if (hash != std::string::npos) raw.erase(hash);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) raw.pop_back();
        // The number has already advanced, so skipped lines still count: text after two blank
        // lines gets number 3.
        if (raw.find_first_not_of(" \t") == std::string::npos) continue;
        lines.push_back({path, number, raw});
    }
    return lines;
}

std::vector<std::string> split_words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

namespace {

// The whole word read by parse (std::stoi, std::stod), else an error naming
// the line and what the word should have been.
template <typename T, typename Parse>
T parse_whole(const std::string& word, const TextLine& line, Parse parse, const char* what) {
    size_t used = 0;
    T v = 0;
    try {
        v = parse(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The parse must reach the word's end: for "12px" std::stoi returns 12 but uses 2 of 4
    // characters, which is refused. An overflowing number throws and arrives here with used at 0.
    if (used == 0 || used != word.size()) throw std::runtime_error(line.where() + ": \"" + word + "\" is not " + what);
    return v;
}

}  // namespace

int parse_int(const std::string& word, const TextLine& line) {
    return parse_whole<int>(
        word, line, [](const std::string& w, size_t* n) { return std::stoi(w, n); }, "a whole number");
}

double parse_double(const std::string& word, const TextLine& line) {
    return parse_whole<double>(
        word, line, [](const std::string& w, size_t* n) { return std::stod(w, n); }, "a number");
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    // In the target's own directory, so that the rename stays within one file system, where POSIX
    // replaces an existing target in a single step.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(tmp + ": cannot write");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot rename into place");
}

}  // namespace tools
