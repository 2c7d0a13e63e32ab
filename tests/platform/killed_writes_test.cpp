// A write of the settings or of a replay killed before its rename leaves
// its new file behind; the next start removes it, and the old file is as it
// was. The kill is the file-size limit's: a child that may write only a few
// bytes to any file dies of SIGXFSZ in the middle of writing its new file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files/file_write.h"
#include "platform/settings/settings.h"
#include "shell/replays.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {
// True when f was killed by the file-size limit, as a write of it.
bool killed_while_writing(const std::function<void()>& f)
{
    pid_t pid = fork();
    if (pid == 0) {
        const rlimit no_core{0, 0}, few_bytes{8, 8};
        setrlimit(RLIMIT_CORE, &no_core);
        setrlimit(RLIMIT_FSIZE, &few_bytes);
        std::signal(SIGXFSZ, SIG_DFL);
        f();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

struct KilledWrite : TempFolder {
    void TearDown() override
    {
        settings_clear();
        unsetenv("XDG_DATA_HOME");
        TempFolder::TearDown();
    }
    static size_t files_in(const fs::path& folder)
    {
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};
}  // namespace

TEST_F(KilledWrite, ASettingsWriteLeavesNothingAfterTheNextStart)
{
    const fs::path cfg = dir / "zentrok" / "zentrok.cfg";
    fs::create_directories(cfg.parent_path());
    const std::string old = "# mine\nscale = 3\nfullscreen = no\n";
    std::ofstream(cfg) << old;

    ASSERT_TRUE(killed_while_writing([&] {
        settings_load(cfg.string());
        setting_store("fullscreen", "yes");
    }));
    ASSERT_EQ(leftover_writes_of(cfg.string()).size(), 1u) << "the killed write's new file";

    settings_load(cfg.string());  // the next start
    EXPECT_EQ(files_in(cfg.parent_path()), 1u) << "only zentrok.cfg";
    EXPECT_EQ(file_text(cfg), old);
}

TEST_F(KilledWrite, AReplayWriteLeavesNothingAfterTheNextStart)
{
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const fs::path folder = replays_folder();
    fs::create_directories(folder);
    REPLAY r;
    r.random_state.assign(128, 0);
    r.random_state[0] = 3;
    r.inputs.assign(100, 0);

    ASSERT_TRUE(killed_while_writing(
        [&] { replay_write_file((folder / "20261224-122503_score-1_X.zkr").string(), r); }));
    ASSERT_EQ(files_in(folder), 1u) << "the killed write's new file";

    ASSERT_EQ(start_replays(""), -1);  // the next start
    EXPECT_EQ(files_in(folder), 0u);
}
