/*
 * Sleeps in ppoll on an eventfd and an optional second descriptor, working out the time left from
 * the absolute deadline on each pass. Sleeper and waker meet through two atomics, and the eventfd
 * is written only while the sleeper has announced itself. sleeper_install must come first, as
 * without the eventfd a wake cannot interrupt a poll.
 */
#include "platform/internal/clock/deadline_sleep.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/internal/clock/tick_clock.h"

namespace {
std::atomic<bool> wake_pending{false};
std::atomic<bool> sleeping{false};
std::atomic<int> wake_fd{-1};

void drain(int fd)
{
    uint64_t count = 0;
    // One read takes the whole counter and zeroes it; the next fails at once because the eventfd
    // is non-blocking, which ends the loop.
    while (read(fd, &count, sizeof count) == sizeof count) {}
}
}  // namespace

void sleeper_install()
{
    if (wake_fd.load() >= 0) return;
    wake_fd.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
}

SleepEnd sleep_until_ns_or_readable(int64_t due_ns, int watch_fd)
{
    const int wfd = wake_fd.load();
    sleeping.store(true);
    if (wake_pending.exchange(false)) {
        sleeping.store(false);
        return SleepEnd::woken;
    }
    pollfd fds[2] = {{wfd, POLLIN, 0}, {watch_fd, POLLIN, 0}};
    const nfds_t count = watch_fd >= 0 ? 2 : 1;
    SleepEnd end = SleepEnd::deadline;
    for (;;) {
        // ppoll's timeout is relative; it never ends early on CLOCK_MONOTONIC,
        // so a timeout is the deadline passed.
        const int64_t left = due_ns - monotonic_ns();
        if (left <= 0) break;
        const timespec rel{time_t(left / 1000000000), long(left % 1000000000)};
        const int r = ppoll(fds, count, &rel, nullptr);
        // After a signal the time left is worked out anew, so interruptions do not push the
        // deadline back.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        if (fds[0].revents) {
            drain(wfd);
            end = SleepEnd::woken;
        } else if (count == 2 && fds[1].revents) {
            end = SleepEnd::readable;
        }
        break;
    }
    sleeping.store(false);
    // A wake that came in after the poll ended is taken here and outranks a deadline or a readable
    // descriptor.
    if (wake_pending.exchange(false)) end = SleepEnd::woken;
    return end;
}

bool sleep_until_ns(int64_t due_ns)
{
    return sleep_until_ns_or_readable(due_ns, -1) == SleepEnd::woken;
}

void wake_sleeper()
{
    wake_pending.store(true);
    const int fd = wake_fd.load();
    if (fd < 0 || !sleeping.load()) return;
    const uint64_t one = 1;
    const ssize_t written = write(fd, &one, sizeof one);
    (void)written;  // a full counter still wakes the sleeper
}
