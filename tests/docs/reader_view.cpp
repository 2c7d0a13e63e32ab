/*
 * Turns documentation sources into strings a test can compare. A man page goes through groff in a
 * child process, and its output still holds overstrikes, so plain has to run on it before words
 * are searched for. Markdown is read straight from its source, line by line, with one_line
 * trimming each cell.
 */
#include "reader_view.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace reader_view {
std::string rendered_man_page(const std::string& roff)
{
    char name[] = "/tmp/zentrok-man-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("no temporary file for the man page");
    close(fd);
    const std::string source = roff.rfind(".TH", 0) == 0 ? roff : ".TH PAGE 6\n" + roff;
    // The unnamed stream closes at the end of this statement, so the whole source is on disk
    // before groff opens it.
    std::ofstream(name, std::ios::binary) << source;
    // A line as long as any paragraph, so that the words of one are on one
    // line (as man at any width shows them, in its own breaks).
    const std::string command = std::string(ZENTROK_GROFF) +
                                " -man -Tutf8 -P-c -rLL=4000n -rHY=0 -rcR=1 '" + name + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int status = pclose(p);
        std::remove(name);
        // The command sends stderr into the same pipe, so out carries groff's own messages here.
        if (status != 0) throw std::runtime_error("groff failed: " + out);
        return out;
    }
    std::remove(name);
    throw std::runtime_error("groff did not run");
}

std::string plain(const std::string& rendered)
{
    std::string out;
    for (char c : rendered) {
        if (c == '\b') {
            // A bold x arrives as x, backspace, x: the first is dropped and the second kept.
            if (!out.empty()) out.pop_back();
        } else {
            out += c;
        }
    }
    return out;
}

std::string one_line(const std::string& text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // Only noted here and written before the next visible character, so trailing space
            // never comes out; leading space is ignored while out is empty.
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

std::vector<Row> markdown_rows(const std::string& text)
{
    static const std::regex delimiter(R"(^\|?(\s*:?-+:?\s*\|)*\s*:?-+:?\s*\|?\s*$)");
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] != '|') continue;
        line = line.substr(first);
        if (std::regex_match(line, delimiter)) continue;
        Row row;
        std::string cell;
        bool code = false;
        // Starts past the opening pipe, which would otherwise yield an empty first cell.
        for (size_t i = 1; i < line.size(); ++i) {
            const char c = line[i];
            // Tested before the backtick state, so an escaped pipe loses its backslash inside code
            // too.
            if (c == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
                cell += '|';
                ++i;
            } else if (c == '`') {
                code = !code;
                cell += c;
            } else if (c == '|' && !code) {
                row.push_back(one_line(cell));
                cell.clear();
            } else {
                cell += c;
            }
        }
        if (!one_line(cell).empty()) row.push_back(one_line(cell));  // no closing pipe
        rows.push_back(row);
    }
    return rows;
}
}  // namespace reader_view
