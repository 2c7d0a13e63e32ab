// Every program that links the test backend has a home of its own (HOME and
// the XDG folders), made when it starts and removed when it ends: a test run
// never reads or writes the developer's own SCORE.DAT, zentrok.cfg or
// ~/.allegrorc, nor does a program it starts, and two test programs run side
// by side never share one. A test that needs other folders sets HOME,
// XDG_DATA_HOME or XDG_CONFIG_HOME itself before the files are first asked
// for.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace {
struct PrivateHome {
    std::string top;

    PrivateHome()
    {
        char name[] = "/tmp/zentrok-test-home-XXXXXX";
        if (!mkdtemp(name)) {
            std::perror("zentrok tests: cannot make a private home");
            std::abort();
        }
        top = name;
        const std::string runtime = top + "/runtime";
        if (mkdir(runtime.c_str(), 0700) != 0) {
            std::perror("zentrok tests: cannot make a private runtime folder");
            std::abort();
        }
        setenv("HOME", (top + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (top + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (top + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (top + "/cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (top + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(top, ignored);
    }
};
const PrivateHome private_home;
}  // namespace
