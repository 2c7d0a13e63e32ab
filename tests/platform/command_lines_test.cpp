// The test pad's command reader: whole lines as they come, in bounded steps,
// whatever is written to it, or stands in its place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/internal/input/command_lines.h"

namespace {
struct Pipe {
    int fd[2];
    Pipe()
    {
        EXPECT_EQ(pipe2(fd, O_NONBLOCK), 0);
        fcntl(fd[1], F_SETPIPE_SZ, 1 << 20);
    }
    ~Pipe()
    {
        close(fd[0]);
        close(fd[1]);
    }
    void put(const std::string& s)
    {
        ASSERT_EQ(write(fd[1], s.data(), s.size()), ssize_t(s.size()));
    }
};
}  // namespace

TEST(CommandLines, WholeLinesComeBackAndOverlongOnesAreDropped)
{
    Pipe p;
    CommandLines state;
    int dropped = 0;
    p.put("attach\nbutton a 1\nbut");
    EXPECT_EQ(read_command_lines(p.fd[0], state, dropped),
              (std::vector<std::string>{"attach", "button a 1"}));
    p.put("ton a 0\n");
    EXPECT_EQ(read_command_lines(p.fd[0], state, dropped),
              (std::vector<std::string>{"button a 0"}));
    EXPECT_EQ(read_command_lines(p.fd[0], state, dropped), std::vector<std::string>{}) << "dry";

    // A line of 10,000 bytes, then one of exactly the longest kept.
    p.put(std::string(10000, 'x') + "\n" + std::string(kCommandLineBytes, 'y') + "\ndetach\n");
    std::vector<std::string> lines;
    int dropped_total = 0;
    for (int i = 0; i < 4; ++i) {
        for (const std::string& l : read_command_lines(p.fd[0], state, dropped)) lines.push_back(l);
        dropped_total += dropped;
        EXPECT_LE(state.pending.size(), kCommandLineBytes);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(kCommandLineBytes, 'y'), "detach"}));
    EXPECT_EQ(dropped_total, 1);
}

TEST(CommandLines, AnEndlessSourceCostsEachPollABoundedRead)
{
    int zero = open("/dev/zero", O_RDONLY);
    ASSERT_GE(zero, 0);
    CommandLines state;
    int dropped = 0;
    // Reading until the source runs dry would never return from the first.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(read_command_lines(zero, state, dropped), std::vector<std::string>{});
        EXPECT_LE(state.pending.size(), kCommandLineBytes);
    }
    EXPECT_TRUE(state.dropping);
    close(zero);
}
