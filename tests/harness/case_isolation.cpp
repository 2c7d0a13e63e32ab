// Every case of a GoogleTest program starts from the state a fresh program
// has, whichever cases ran before it in the same process (a shuffled run, or
// the program run whole): the home and the XDG folders the program started
// with, no settings file or override, no default worked out by an earlier
// case, no recording or playback in progress. Linked into every test
// program, so no fixture has to remember it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/replay/replay_session.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"

namespace {
constexpr std::array<const char*, 6> kHomeVariables = {
    "HOME",           "XDG_DATA_HOME",  "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};

struct FreshState : ::testing::EmptyTestEventListener {
    std::array<std::optional<std::string>, kHomeVariables.size()> at_start;

    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        for (size_t i = 0; i < kHomeVariables.size(); ++i)
            if (const char* v = std::getenv(kHomeVariables[i])) at_start[i] = v;
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (size_t i = 0; i < kHomeVariables.size(); ++i) {
            if (at_start[i])
                setenv(kHomeVariables[i], at_start[i]->c_str(), 1);
            else
                unsetenv(kHomeVariables[i]);
        }
        settings_clear();
        setting_defaults_now_clear();
        replay_session_reset();
    }
};

const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return true;
}();
}  // namespace
