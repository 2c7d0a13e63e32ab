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
#include <map>
#include <set>

#include "platform/console.h"
#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "platform/overlay/notices.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings_text.h"

namespace {
struct Entry {
    std::string value;
    int line = 0;  // 1-based line of the file, 0 for a stored value not yet in it
};

std::string file_path;
bool file_unreadable = false;  // exists but could not be read: never write over it
std::map<std::string, Entry> from_file;
std::map<std::string, std::string> overrides;
std::set<std::string> reported;  // keys whose current value was reported bad
std::vector<std::string> messages;
// Well above any file a player writes by hand; a larger one is not read.
constexpr size_t kMostBytes = size_t(1) << 20;

void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report(const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // The file's own bytes and its path go to a terminal only escaped.
    const std::string shown = printable(text);
    std::fprintf(stderr, "%s\n", shown.c_str());
    messages.push_back(shown);
    notice_post(shown);
}

// The settings file, bounded: a file larger than any settings file is
// unreadable (errno EFBIG), as is one that is not a regular file.
ReadResult read_settings_file(const std::string& path, std::string& text)
{
    FileBytes bytes;
    const ReadResult r = read_regular_file(path, kMostBytes + 1, bytes);
    if (r == ReadResult::read && bytes.size() > kMostBytes) {
        errno = EFBIG;
        return ReadResult::unreadable;
    }
    text.assign(bytes.begin(), bytes.end());
    return r;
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
    std::string text;
    switch (read_settings_file(path, text)) {
    case ReadResult::absent: return;
    case ReadResult::not_regular:
        file_unreadable = true;
        report("%s: not a file; using the defaults", path.c_str());
        return;
    case ReadResult::unreadable:
        if (errno == ENOTDIR) return;  // a folder on the way is a file: no settings file
        file_unreadable = true;
        report("%s: cannot be read (%s); using the defaults", path.c_str(),
               errno == EFBIG ? "larger than any settings file" : std::strerror(errno));
        return;
    case ReadResult::read: break;
    }
    settings_read_text(path, text);
}

void settings_read_text(const std::string& path, const std::string& text)
{
    const std::string keep_path = path;
    settings_clear();
    file_path = keep_path;
    const std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        std::string raw = lines[i];
        if (number == 1) raw = without_byte_order_mark(raw);
        std::string key, value;
        bool bad = false;
        const bool setting = parse_line(raw, key, value, bad);
        if (bad) {
            report("%s line %d: \"%s\" is not \"key = value\"; the line is ignored",
                   file_path.c_str(), number, trim(raw).c_str());
        } else if (setting && !find_setting(key)) {
            const SettingInfo* near = nearest_setting(key);
            const std::string hint = near ? std::string(" (did you mean '") + near->name + "'?)"
                                          : std::string();
            report("%s line %d: unknown setting '%s'%s; the line is ignored", file_path.c_str(),
                   number, key.c_str(), hint.c_str());
        } else if (setting) {
            from_file[key] = Entry{value, number};
        }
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
    Entry& entry = from_file[k];
    entry.value = value;  // for the rest of the run, whatever becomes of the file
    if (file_path.empty()) return false;
    if (file_unreadable) {
        report("%s: not saved, since it could not be read", file_path.c_str());
        return false;
    }
    // The file as it is now: the player may have changed it while the game
    // ran, and only this setting's line is the game's to change.
    std::string now;
    const ReadResult r = read_settings_file(write_target(file_path), now);
    if (r == ReadResult::not_regular || r == ReadResult::unreadable) {
        report("%s: settings not saved: %s", file_path.c_str(),
               r == ReadResult::not_regular ? "not a regular file" : std::strerror(errno));
        return false;
    }
    std::vector<std::string> lines = split_lines(now);
    const int at = line_of(lines, k);
    if (at >= 0)
        lines[size_t(at)] = with_value(lines[size_t(at)], value);
    else
        lines.push_back(k + " = " + value);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const int err = write_settings(file_path, text);
    if (err != 0) {
        report("%s: settings not saved: %s", file_path.c_str(), write_error_text(err).c_str());
        return false;
    }
    entry.line = at >= 0 ? at + 1 : int(lines.size());
    return true;
}

const std::vector<std::string>& settings_messages() { return messages; }
