#include "platform/settings/settings.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "platform/files/file_write.h"
#include "platform/settings/registry.h"

namespace {
struct Entry {
    std::string value;
    int line = 0;  // 1-based line of the file, 0 for a stored value not yet in it
};

std::string file_path;
bool file_unreadable = false;         // exists but could not be read: never write over it
std::vector<std::string> file_lines;  // the file as read, for writing it back
std::map<std::string, Entry> from_file;
std::map<std::string, std::string> overrides;
std::set<std::string> reported;  // keys whose current value was reported bad
std::vector<std::string> messages;

void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report(const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    std::fprintf(stderr, "%s\n", text);
    messages.emplace_back(text);
}

std::string lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

constexpr const char* kBlank = " \t\r";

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

std::string where(const std::string& key)
{
    auto it = from_file.find(key);
    if (overrides.count(key) || it == from_file.end() || it->second.line == 0)
        return "option " + key;
    return file_path + " line " + std::to_string(it->second.line);
}

// Writes text as the settings file (through a link: the player's settings
// may live elsewhere, linked in), making its folder when missing. 0, or why
// it failed.
int write_settings(const std::string& path, const std::string& text)
{
    const std::string target = write_target(path);
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(target.substr(0, slash)))
        return errno;
    return write_file_whole(target, text.data(), text.size());
}
}  // namespace

void settings_clear()
{
    file_path.clear();
    file_unreadable = false;
    file_lines.clear();
    from_file.clear();
    overrides.clear();
    reported.clear();
    messages.clear();
}

void settings_load(const std::string& path)
{
    settings_clear();
    file_path = path;
    if (path.empty()) return;
    remove_leftover_writes_of(path);  // what a killed write-back left
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        file_unreadable = true;
        report("%s: not a file; using the defaults", path.c_str());
        return;
    }
    std::ifstream in(path);
    if (!in) {
        if (errno != ENOENT && errno != ENOTDIR) {
            file_unreadable = true;
            report("%s: cannot be read (%s); using the defaults", path.c_str(),
                   std::strerror(errno));
        }
        return;
    }
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        file_lines.push_back(raw);
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);  // a byte order mark
        std::string key, value;
        bool bad = false;
        const bool setting = parse_line(raw, key, value, bad);
        if (bad) {
            report("%s line %d: \"%s\" is not \"key = value\"; the line is ignored", path.c_str(),
                   number, trim(raw).c_str());
        } else if (setting && !find_setting(key)) {
            const SettingInfo* near = nearest_setting(key);
            const std::string hint = near ? std::string(" (did you mean '") + near->name + "'?)"
                                          : std::string();
            report("%s line %d: unknown setting '%s'%s; the line is ignored", path.c_str(), number,
                   key.c_str(), hint.c_str());
        } else if (setting) {
            from_file[key] = Entry{value, number};
        }
    }
    if (in.bad()) {
        file_unreadable = true;
        report("%s: cannot be read (%s); using the defaults", path.c_str(), std::strerror(errno));
    }
}

void settings_override(const std::string& key, const std::string& value)
{
    std::string k = lower(key);
    overrides[k] = value;
    reported.erase(k);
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
    std::string k = lower(key);
    if (!reported.insert(k).second) return;
    report("%s: %s; using %s", where(k).c_str(), what.c_str(), fallback.c_str());
}

int setting_int(const std::string& key, int fallback, int lo, int hi)
{
    auto v = setting_value(key);
    if (!v) return fallback;
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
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
    overrides.erase(k);
    reported.erase(k);
    // A value the file could not give back as it was written.
    if (value.find_first_of("#\r\n") != std::string::npos || trim(value) != value) {
        report("%s: \"%s\" cannot be kept in the settings", k.c_str(), value.c_str());
        return false;
    }
    auto it = from_file.find(k);
    if (it != from_file.end() && it->second.line > 0) {
        std::string& raw = file_lines[size_t(it->second.line - 1)];
        raw = with_value(raw, value);
        it->second.value = value;
    } else {
        file_lines.push_back(k + " = " + value);
        from_file[k] = Entry{value, int(file_lines.size())};
    }
    if (file_path.empty()) return false;
    if (file_unreadable) {
        report("%s: not saved, since it could not be read", file_path.c_str());
        return false;
    }
    std::string text;
    for (const std::string& l : file_lines) text += l + "\n";
    const int err = write_settings(file_path, text);
    if (err == 0) return true;
    report("%s: settings not saved: %s", file_path.c_str(), write_error_text(err).c_str());
    return false;
}

const std::vector<std::string>& settings_messages() { return messages; }
