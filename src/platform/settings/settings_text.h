// The lines of the settings file as text: "key = value", '#' starting a
// comment, blanks around each part; read and rewritten one line at a time so
// that every other line of the player's stays as it is.
#pragma once

#include <string>
#include <vector>

// In lower case, A-Z only (rules/letter_case.h).
std::string lower(std::string s);
// Without the blanks (spaces, tabs, a carriage return) at either end.
std::string trim(const std::string& s);
// The first line without a UTF-8 byte order mark.
std::string without_byte_order_mark(const std::string& line);

// The key (in lower case) and value of a line, or false for a blank or
// comment line; bad is set when the line is neither.
bool parse_line(const std::string& raw, std::string& key, std::string& value, bool& bad);
// The line with its value replaced: the key as the player spelt it, the
// spacing around '=' and any comment after the value stay.
std::string with_value(const std::string& raw, const std::string& value);

// The lines as getline gives them: split at each '\n', a last line without
// one kept.
std::vector<std::string> split_lines(const std::string& text);
// The index of the line that gives key its value (the last one that sets
// it), or -1.
int line_of(const std::vector<std::string>& lines, const std::string& key);
