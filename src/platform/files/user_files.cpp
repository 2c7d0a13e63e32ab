/*
 * Works out where the player's data, settings and pictures live, and brings an older copy of a
 * file into the new place. Environment values go through one rule that falls back to the home
 * folder; an empty string means no folder is known and passes up through the callers. The score
 * path goes through the folder making and the copying, while the other path functions just build
 * strings.
 */
#include "platform/files/user_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_write.h"

namespace {
constexpr const char* kAppFolder = "zentrok";
constexpr const char* kSettingsFile = "zentrok.cfg";

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // Reached when HOME is unset, empty or relative, so a relative HOME never makes the paths
    // depend on the current folder.
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "";
}

bool is_regular(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies from into to as a whole, so that an interrupted copy never leaves
// a partial file under the final name.
bool copy_file(const std::string& from, const std::string& to)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string bytes;
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(in, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
    // Saved before close(), which may set errno itself; it matters only when the loop ended with n
    // below 0.
    const int read_error = errno;
    close(in);
    if (n < 0) {
        errno = read_error;
        return false;
    }
    // Nothing stands at `to` yet, so a failure is an errno value.
    errno = write_file_whole(to, bytes.data(), bytes.size());
    return errno == 0;
}
}  // namespace

std::string xdg_folder(const char* variable_value, const std::string& home, const char* fallback)
{
    // The base directory rules: a relative value is invalid and ignored.
    if (variable_value && variable_value[0] == '/') return variable_value;
    if (home.empty()) return "";
    return home + "/" + fallback;
}

std::string user_pictures_folder()
{
    const std::string pictures = xdg_folder(std::getenv("XDG_PICTURES_DIR"), home_folder(),
                                            "Pictures");
    return pictures.empty() ? "" : pictures + "/Zentrok";
}

std::string user_data_folder()
{
    std::string base = xdg_folder(std::getenv("XDG_DATA_HOME"), home_folder(), ".local/share");
    // With XDG_DATA_HOME unset and home /home/p this gives /home/p/.local/share/zentrok; an empty
    // base stays empty rather than becoming /zentrok.
    return base.empty() ? base : base + "/" + kAppFolder;
}

std::string settings_file_path()
{
    std::string base = xdg_folder(std::getenv("XDG_CONFIG_HOME"), home_folder(), ".config");
    return base.empty() ? base : base + "/" + kAppFolder + "/" + kSettingsFile;
}

std::string user_file(const std::string& folder, const char* name,
                      const std::vector<std::string>& older_folders)
{
    if (folder.empty()) return name;  // no home at all: the data folder, as before
    std::string path = folder + "/" + name;
    if (!make_folders(folder)) {
        const int error = errno;
        std::fprintf(stderr, "zentrok: cannot make %s: %s; %s will not be kept\n",
                     printable(folder).c_str(), std::strerror(error), name);
        return path;
    }
    // Only ENOENT lets the copy go ahead: after another error, such as EACCES, a file may be
    // there.
    if (access(path.c_str(), F_OK) == 0 || errno != ENOENT) return path;
    for (const std::string& dir : older_folders) {
        std::string old = dos_name((dir.empty() ? std::string(name) : dir + "/" + name).c_str());
        // An older folder may be the new one itself, and a file must not be copied onto itself.
        if (old == path || !is_regular(old)) continue;
        if (!copy_file(old, path)) {
            const int error = errno;
            std::fprintf(stderr, "zentrok: cannot copy %s to %s: %s\n", printable(old).c_str(),
                         printable(path).c_str(), std::strerror(error));
        }
        // The first older file found settles it, even when its copy failed; later folders are not
        // tried.
        break;
    }
    return path;
}

const std::string& score_file_path(const char* name)
{
    // Initialised once, so the first call's name and current folder fix the path for the whole
    // run.
    static const std::string path = [name] {
        char cwd[4096];
        std::string current = getcwd(cwd, sizeof cwd) ? cwd : ".";
        std::string data = data_folder().empty() ? current : data_folder();
        return user_file(user_data_folder(), name, {data, current});
    }();
    return path;
}
