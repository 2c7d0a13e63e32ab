/*
 * Replaces the running process with a separate program that plays a replay headless, so on success
 * the exit status is that program's. The parsed options lead to a replay path, then to the first
 * executable copy found on disk, then to an argument list rebuilt for it. A failure before or at
 * the hand-over prints one line on standard error and returns a nonzero status.
 */
#include "shell/export_command.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files/data_folder.h"
#include "shell/replays.h"
#include "shell/startup.h"

// ZENTROK_EXPORT_PROGRAM comes from the build: the installed program's path.
#ifndef ZENTROK_EXPORT_PROGRAM
#define ZENTROK_EXPORT_PROGRAM ""
#endif

namespace {
constexpr const char* kName = "zentrok-export";

std::string own_folder()
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink adds no terminating null, so the length it returns sets the end of the string.
    if (n <= 0) return "";
    std::string path(exe, size_t(n));
    return path.substr(0, path.rfind('/'));
}

// Beside the game (the build tree), in libexec beside its folder (an
// installed, moved or DESTDIR copy), where the build installs it.
std::string export_program()
{
    const std::string here = own_folder();
    for (const std::string& p : {here + "/" + kName, here + "/../libexec/zentrok/" + kName,
                                 std::string(ZENTROK_EXPORT_PROGRAM)})
        if (!p.empty() && access(p.c_str(), X_OK) == 0) return p;
    return "";
}
}  // namespace

int run_export_program(const CommandLine& options)
{
    std::string replay = options.replay;
    if (replay == "last") {
        replay = newest_replay();
        if (replay.empty()) {
            std::fprintf(stderr, "zentrok: no replays in %s\n",
                         printable(replays_folder()).c_str());
            return 2;
        }
    }
    const std::string program = export_program();
    if (program.empty()) {
        std::fprintf(stderr, "zentrok: %s is not installed beside the game\n", kName);
        return 1;
    }
    std::vector<std::string> args = {program, "--data",
                                     locate_data_folder(options.data_folder, kDataFiles[0])};
    // The order is kept, so a key given twice is passed on twice, in the same sequence.
    for (const auto& [key, value] : options.settings)
        args.insert(args.end(), {"--set", key + "=" + value});
    const bool exporting = options.action == CommandLine::Action::export_clip;
    if (exporting) {
        if (!options.clip_scale.empty()) args.insert(args.end(), {"--scale", options.clip_scale});
        if (!options.clip_from.empty()) args.insert(args.end(), {"--from", options.clip_from});
        if (!options.clip_to.empty()) args.insert(args.end(), {"--to", options.clip_to});
        // The "--" keeps a replay or clip name that begins with a dash from being read as an
        // option.
        args.insert(args.end(), {"export", "--", replay, options.clip_file});
    } else {
        args.insert(args.end(), {"verify", "--", replay});
    }
    // These pointers reach into the strings of args, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Text still in stdio buffers would be lost once execv replaces the process image.
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "zentrok: cannot run %s: %s\n", printable(program).c_str(),
                 std::strerror(errno));
    return 1;
}
