// Every program that links the test backend keeps the player's files (the
// hall of fame, the settings, the replays) in folders of its own, made when
// it starts and removed when it ends: a test run never reads or writes the
// developer's own SCORE.DAT or zentrok.cfg, and two test programs run side by
// side never share one. A test that needs other folders sets XDG_DATA_HOME or
// XDG_CONFIG_HOME itself before the files are first asked for.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
        setenv("XDG_DATA_HOME", (top + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (top + "/config").c_str(), 1);
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(top, ignored);
    }
};
const PrivateHome private_home;
}  // namespace
