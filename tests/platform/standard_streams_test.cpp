// Descriptors 0-2 closed by whoever started the program: each is opened on
// /dev/null, the others are left as they were. Run in a child process, whose
// descriptors the test may close.
#include "platform/files/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
std::string target(int fd)
{
    char buf[PATH_MAX];
    ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n < 0 ? "" : std::string(buf, size_t(n));
}

// 0 when every descriptor is where it should be, else 10 + the first wrong one.
int child(const std::vector<int>& closed)
{
    std::string before[3];
    for (int fd = 0; fd <= 2; ++fd) before[fd] = target(fd);
    for (int fd : closed) close(fd);
    open_standard_streams();
    for (int fd = 0; fd <= 2; ++fd) {
        bool was_closed = false;
        for (int c : closed) was_closed = was_closed || c == fd;
        const std::string now = target(fd);
        if (now != (was_closed ? "/dev/null" : before[fd])) return 10 + fd;
        int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
        if (was_closed && mode != (fd == 0 ? O_RDONLY : O_WRONLY)) return 20 + fd;
    }
    // A file opened next gets a number above them.
    int next = open("/dev/null", O_RDONLY);
    return next > 2 ? 0 : 30;
}
}  // namespace

TEST(StandardStreams, EachClosedOneIsOpenedOnDevNull)
{
    const std::vector<std::vector<int>> cases = {{}, {1}, {0, 2}, {2}, {0, 1, 2}, {0}};
    for (const std::vector<int>& closed : cases) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(child(closed));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::string which;
        for (int fd : closed) which += std::to_string(fd) + " ";
        EXPECT_TRUE(WIFEXITED(status)) << which;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "closed: " << which;
    }
}
