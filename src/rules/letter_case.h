// Letter case in the names the program reads (settings, keys, the data
// files'): A-Z and a-z only, the same under every locale. The C library's
// folding follows LC_CTYPE, and under a Turkish one 'I' is not the capital
// of 'i', so "Insert" or a key named I would not be found.
#pragma once

#include <string>

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string s)
{
    for (char& c : s) c = ascii_lower(c);
    return s;
}

inline bool same_ignoring_case(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (ascii_lower(*a) != ascii_lower(*b)) return false;
    return *a == *b;
}
