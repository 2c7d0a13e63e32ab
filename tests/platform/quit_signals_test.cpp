// The signals the program answers: each of those that would end it asks it to
// quit instead (so the running game is entered and saved), and SIGPIPE is
// no end at all.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/time/quit_request.h"

namespace {
TEST(QuitSignals, EachEndingSignalIsARequestToQuit)
{
    install_quit_signals();
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2}) {
        clear_quit_request();
        ASSERT_EQ(std::raise(sig), 0) << sig;
        EXPECT_TRUE(quit_requested()) << "signal " << sig;
        EXPECT_EQ(quit_failure(), nullptr) << "signal " << sig;
    }
    clear_quit_request();
    ASSERT_EQ(std::raise(SIGPIPE), 0);  // the process is still here
    EXPECT_FALSE(quit_requested());
}
}  // namespace
