/*
 * Settles which folder the game data is read from and holds it for the whole process.
 * locate_data_folder gathers what depends on the running process (environment, executable, current
 * folder) and hands it to data_folder_candidates and choose_data_folder, which work from their
 * arguments and, through folder_holds, the disk. The result is only returned; it takes effect once
 * passed to set_data_folder.
 */
#include "platform/files/data_folder.h"

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>

#include "rules/letter_case.h"

// Compiled in by the build: ZENTROK_INSTALLED_DATA, the installed data
// folder (prefix/share/zentrok), and ZENTROK_BUILD_TREE_DATA, the build
// tree's data folder (empty in a package, whose binary must not point back
// into the tree it was built in).

namespace {
std::string the_data_folder;

// Cuts at the last slash: "/usr/bin" gives "/usr", "/bin" gives "/", and a path without a slash
// gives an empty string.
std::string parent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string executable_folder()
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    return parent(buf);
}

std::string current_folder()
{
    char buf[PATH_MAX];
    // The "." fallback keeps this from being empty, so locate_data_folder always has a last
    // candidate to fall back on.
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}
}  // namespace

void set_data_folder(const std::string& dir) { the_data_folder = dir; }

const std::string& data_folder() { return the_data_folder; }

bool folder_holds(const std::string& dir, const char* name)
{
    // A folder that cannot be opened counts as not holding the file, so the search moves on to the
    // next candidate.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (same_ignoring_case(e->d_name, name)) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

std::vector<std::string> data_folder_candidates(const std::string& exe_dir,
                                                const std::string& installed,
                                                const std::string& build_tree,
                                                const std::string& current)
{
    std::vector<std::string> out;
    // An executable in /usr/bin gives /usr/share/zentrok.
    if (!exe_dir.empty()) out.push_back(parent(exe_dir) + "/share/zentrok");
    for (const std::string& dir : {installed, build_tree, current})
        if (!dir.empty()) out.push_back(dir);
    return out;
}

std::string choose_data_folder(const std::string& named, const std::vector<std::string>& candidates,
                               const char* marker)
{
    if (!named.empty()) return named;
    for (const std::string& dir : candidates)
        if (folder_holds(dir, marker)) return dir;
    return candidates.empty() ? std::string() : candidates.back();
}

std::string locate_data_folder(const std::string& option, const char* marker)
{
    std::string named = option;
    // An empty ZENTROK_DATA acts like an unset one: named stays empty and the candidates are
    // searched.
    if (named.empty())
        if (const char* env = std::getenv("ZENTROK_DATA")) named = env;
    // Absolute, so that names made from it (the patch list the sound library
    // reads later) do not depend on the current folder.
    if (!named.empty() && named[0] != '/') named = current_folder() + "/" + named;
    return choose_data_folder(named,
                              data_folder_candidates(executable_folder(), ZENTROK_INSTALLED_DATA,
                                                     ZENTROK_BUILD_TREE_DATA, current_folder()),
                              marker);
}

std::string data_folder_search_places()
{
    // The test on the first character drops the build tree's entry when that path is compiled in
    // empty. This wording is separate from data_folder_candidates, so a change of order there must
    // be repeated here.
    return std::string("share/zentrok beside the program's folder, ") + ZENTROK_INSTALLED_DATA +
           (*ZENTROK_BUILD_TREE_DATA ? ", the build tree's data/" : "") + ", the current folder";
}
