/*
 * Holds the settings file in memory twice, as raw lines and as a map from lower-case key to value
 * and line number, with a map of overrides laid over it. Loading fills both forms together; a read
 * asks the overrides first, then the file's map, and the typed reads report text that does not fit
 * and use the fallback. A store changes the line and the map, then writes all the lines to a side
 * file and renames it over the old one.
 */
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace {
struct Entry {
    std::string value;
    int line = 0;  // 1-based line of the file, 0 for an override or a stored value
};

std::string file_path;
std::vector<std::string> file_lines;  // the file as read, for writing it back
// A key given twice keeps the value and line of its last appearance. A line number less one is an
// index into file_lines, so the two must change together.
std::map<std::string, Entry> from_file;
std::map<std::string, std::string> overrides;

std::string lower(std::string s)
{
    // tolower is undefined for a negative char, so a byte above 127 goes through unsigned char
    // first.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The key and value of a line, or false for a blank or comment line; bad is
// set when the line is neither.
bool parse_line(const std::string& raw, std::string& key, std::string& value, bool& bad)
{
    bad = false;
    // A # starts a comment anywhere, so no value can hold one: "scale = 3 # big" gives "scale" and
    // "3".
    std::string text = raw.substr(0, raw.find('#'));
    text = trim(text);
    if (text.empty()) return false;
    // The first = divides the line, so a value may hold further ones.
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
        bad = true;
        return false;
    }
    key = lower(trim(text.substr(0, eq)));
    value = trim(text.substr(eq + 1));
    if (key.empty() || key.find_first_of(" \t") != std::string::npos) {
        bad = true;
        return false;
    }
    return true;
}

std::string where(const std::string& key)
{
    auto it = from_file.find(key);
    std::string name = file_path.empty() ? std::string("settings") : file_path;
    // An override hides the file's value, so a complaint about it must not point at a line of the
    // file.
    if (overrides.count(key) || it == from_file.end() || it->second.line == 0)
        return "option " + key;
    return name + " line " + std::to_string(it->second.line);
}

bool make_folders(const std::string& path)
{
    // Starting at 1 skips the root slash. For "/a/b/c.cfg" this makes "/a", then "/a/b"; the last
    // part is the file and is left alone. A folder already there counts as made.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        std::string dir = path.substr(0, i);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}
}  // namespace

void settings_clear()
{
    file_path.clear();
    file_lines.clear();
    from_file.clear();
    overrides.clear();
}

void settings_load(const std::string& path)
{
    // This drops the overrides too, so they have to be given after the file is loaded.
    settings_clear();
    file_path = path;
    std::ifstream in(path);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank, comment and bad lines count and are kept as well, so that the numbers match
        // file_lines and a store writes them back.
        ++number;
        file_lines.push_back(raw);
        std::string key, value;
        bool bad = false;
        if (parse_line(raw, key, value, bad)) {
            from_file[key] = Entry{value, number};
        } else if (bad) {
            std::fprintf(stderr, "%s line %d: \"%s\" is not \"key = value\"; ignored\n",
                         path.c_str(), number, trim(raw).c_str());
        }
    }
}

void settings_override(const std::string& key, const std::string& value)
{
    overrides[lower(key)] = value;
}

std::optional<std::string> setting_value(const std::string& key)
{
    std::string k = lower(key);
    if (auto it = overrides.find(k); it != overrides.end()) return it->second;
    if (auto it = from_file.find(k); it != from_file.end()) return it->second.value;
    return std::nullopt;
}

void setting_report(const std::string& key, const std::string& what, const std::string& fallback)
{
    std::fprintf(stderr, "%s: %s; using %s\n", where(lower(key)).c_str(), what.c_str(),
                 fallback.c_str());
}

int setting_int(const std::string& key, int fallback, int lo, int hi)
{
    auto v = setting_value(key);
    if (!v) return fallback;
    // strtol sets errno on overflow but does not clear it, so an old error would look like a bad
    // number.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    // "12x" leaves end at the x. Empty text leaves end on the closing zero, as a good number does,
    // so it is tested apart. The range is checked while n is still a long, before it narrows to
    // int.
    if (v->empty() || *end != 0 || errno != 0 || n < lo || n > hi) {
        setting_report(key,
                       key + " = \"" + *v + "\" is not a whole number from " + std::to_string(lo) +
                           " to " + std::to_string(hi),
                       std::to_string(fallback));
        return fallback;
    }
    return int(n);
}

bool setting_bool(const std::string& key, bool fallback)
{
    auto v = setting_value(key);
    if (!v) return fallback;
    std::string s = lower(*v);
    for (const char* yes : {"yes", "true", "on", "1"})
        if (s == yes) return true;
    for (const char* no : {"no", "false", "off", "0"})
        if (s == no) return false;
    setting_report(key, key + " = \"" + *v + "\" is not yes or no", fallback ? "yes" : "no");
    return fallback;
}

bool setting_store(const std::string& key, const std::string& value)
{
    std::string k = lower(key);
    // An override left in place would go on hiding the value stored here.
    overrides.erase(k);
    std::string line = k + " = " + value;
    auto it = from_file.find(k);
    if (it != from_file.end() && it->second.line > 0) {
        // The whole line is replaced, with the key in lower case; the others go back as they were
        // read.
        file_lines[size_t(it->second.line - 1)] = line;
        it->second.value = value;
    } else {
        file_lines.push_back(line);
        from_file[k] = Entry{value, int(file_lines.size())};
    }
    // The value already counts for this run; false says only that it will not outlast it.
    if (file_path.empty()) return false;

    std::string text;
    for (const std::string& l : file_lines) text += l + "\n";
    // Beside the real file, so that the rename stays in one file system and replaces the old file
    // in one step.
    std::string temp = file_path + ".new";
    bool ok = make_folders(file_path);
    if (ok) {
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ok = fd >= 0;
        if (ok) {
            ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
            // The data is flushed before the rename puts it in place of the old settings. The call
            // stands before && so that it runs, as close does, even after a failed write.
            ok = (fsync(fd) == 0) && ok;
            ok = (close(fd) == 0) && ok;
        }
        ok = ok && std::rename(temp.c_str(), file_path.c_str()) == 0;
        if (!ok) unlink(temp.c_str());
    }
    if (!ok)
        std::fprintf(stderr, "%s: settings not saved: %s\n", file_path.c_str(), std::strerror(errno));
    return ok;
}
