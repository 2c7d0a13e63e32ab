// Every case of a GoogleTest program starts from the state a fresh program
// has, whichever cases ran before it in the same process (a shuffled run, or
// the program run whole): no settings file or override, no default worked
// out by an earlier case, no recording or playback in progress. Linked into
// every test program, so no fixture has to remember it.
#include <gtest/gtest.h>

#include "platform/replay/replay_session.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"

namespace {
struct FreshState : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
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
