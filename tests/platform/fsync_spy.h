// Every fsync of a test program linked with -Wl,--wrap=fsync (the file
// writing's tests): a test sees each call as it is made, and can make the
// syncs of files (not of folders) fail, as a full or failing disk does.
#pragma once

#include <functional>

namespace fsync_spy {
// Called with each descriptor before it is synced; null: nothing.
extern std::function<void(int fd)> on_sync;
// The errno a file's sync fails with (0: none fails). Folders sync as ever.
extern int file_sync_error;
}  // namespace fsync_spy
