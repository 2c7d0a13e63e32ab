#include "platform/settings/settings_text.h"

#include <utility>

#include "rules/letter_case.h"

namespace {
constexpr const char* kBlank = " \t\r";
}  // namespace

std::string without_byte_order_mark(const std::string& line)
{
    return line.rfind("\xEF\xBB\xBF", 0) == 0 ? line.substr(3) : line;
}

std::string lower(std::string s) { return ascii_lower(std::move(s)); }

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(kBlank);
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(kBlank);
    return s.substr(b, e - b + 1);
}

// The key and value of a line, or false for a blank or comment line; bad is
// set when the line is neither.
bool parse_line(const std::string& raw, std::string& key, std::string& value, bool& bad)
{
    bad = false;
    std::string text = trim(raw.substr(0, raw.find('#')));
    if (text.empty()) return false;
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
        bad = true;
        return false;
    }
    key = lower(trim(text.substr(0, eq)));
    value = trim(text.substr(eq + 1));
    if (key.empty() || key.find_first_of(kBlank) != std::string::npos) {
        bad = true;
        return false;
    }
    return true;
}

// The line with its value replaced: the key as the player spelt it, the
// spacing around '=' and any comment after the value stay.
std::string with_value(const std::string& raw, const std::string& value)
{
    size_t comment = raw.find('#');
    size_t eq = raw.find('=');
    size_t begin = raw.find_first_not_of(kBlank, eq + 1);
    std::string head = raw.substr(0, comment);
    size_t end = head.find_last_not_of(kBlank);
    if (begin == std::string::npos || begin > end ||
        (comment != std::string::npos && begin >= comment))
        // No value yet: put it after the '=' (and a space), before the rest.
        return raw.substr(0, eq + 1) + " " + value +
               (comment == std::string::npos ? "" : " " + raw.substr(comment));
    return raw.substr(0, begin) + value + raw.substr(end + 1);
}

// The file's lines as getline gives them: split at each '\n', a last line
// without one kept.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// The index of the line that gives key its value (the last one that sets
// it), or -1.
int line_of(const std::vector<std::string>& lines, const std::string& key)
{
    int found = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string raw = i == 0 ? without_byte_order_mark(lines[i]) : lines[i];
        std::string k, v;
        bool bad = false;
        if (parse_line(raw, k, v, bad) && k == key) found = int(i);
    }
    return found;
}
