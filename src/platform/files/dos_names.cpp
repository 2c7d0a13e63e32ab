#include "platform/files/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/files/data_folder.h"
#include "rules/letter_case.h"

namespace {
std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir (empty: the current folder) whose name equals
// component without regard to case; the component itself when none does.
std::string match_in(const std::string& dir, const std::string& component)
{
    if (component.empty() || component == "." || component == ".." || exists(join(dir, component)))
        return component;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return component;
    std::string found = component;
    while (dirent* e = readdir(d)) {
        if (same_ignoring_case(e->d_name, component.c_str())) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string resolve_path(const std::string& path)
{
    // A path that exists as written needs no matching (each of its parts
    // would match itself): one look-up instead of one per part.
    if (!path.empty() && exists(path)) return path;
    std::string dir = (!path.empty() && path[0] == '/') ? "/" : "";
    size_t pos = dir.size();
    std::string out = dir;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string component = path.substr(pos, slash - pos);
        std::string matched = match_in(dir, component);
        out += matched;
        dir = join(dir, matched);
        if (slash < path.size()) out += '/';
        pos = slash + 1;
    }
    return out;
}
}  // namespace

DOS_NAME dos_name_parts(const char* name)
{
    std::string s(name);
    size_t hash = s.find('#');
    std::string file = s.substr(0, hash);
    if (!file.empty() && file[0] != '/' && !data_folder().empty()) file = join(data_folder(), file);
    std::string object = hash == std::string::npos ? "" : s.substr(hash);
    return {resolve_path(file), object};
}

std::string dos_name(const char* name)
{
    DOS_NAME parts = dos_name_parts(name);
    return parts.file + parts.object;
}
