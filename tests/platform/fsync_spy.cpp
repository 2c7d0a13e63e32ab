/*
 * Tells the test of each fsync, then fails it or passes it to the real one.
 */
#include "fsync_spy.h"

#include <sys/stat.h>

#include <cerrno>

namespace fsync_spy {
std::function<void(int fd)> on_sync;
int file_sync_error = 0;
}  // namespace fsync_spy

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd)
{
    if (fsync_spy::on_sync) fsync_spy::on_sync(fd);
    struct stat st {};
    // When fstat fails, the real fsync gets to report the bad descriptor.
    if (fsync_spy::file_sync_error != 0 && fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) {
        errno = fsync_spy::file_sync_error;
        return -1;
    }
    return __real_fsync(fd);
}
