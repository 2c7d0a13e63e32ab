#include "hiscore/score_file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {
constexpr int kLockTries = 300;  // 10 ms apart: 3 s for another copy's save
constexpr useconds_t kLockPauseMicros = 10000;

FILE_PROBLEM problem_from(int err) { return {write_error_phrase(err)}; }

// Open flags that never wait for a FIFO's other end or make a terminal ours.
constexpr int kSafeOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
}  // namespace

ScoreLock::ScoreLock(const std::string& target)
{
    const std::string lock_path = target + ".lock";
    fd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | kSafeOpen, 0666);
    // flock needs no write access: an existing lock file, or the score file.
    if (fd_ < 0) fd_ = open(lock_path.c_str(), O_RDONLY | O_NOFOLLOW | kSafeOpen);
    struct stat st {};
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0 && stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        fd_ = open(target.c_str(), O_RDONLY | kSafeOpen);
    if (fd_ < 0) return;
    for (int i = 0; i < kLockTries; ++i) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        usleep(kLockPauseMicros);
    }
}

ScoreLock::~ScoreLock()
{
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

std::string save_temp_template(const std::string& target) { return write_temp_template(target); }

FILE_PROBLEM check_replaceable(const std::string& target)
{
    if (int refused = write_refusal(target)) return problem_from(refused);
    return {};
}

FILE_PROBLEM replace_file(const std::string& target, const FileBytes& bytes)
{
    if (int err = write_file_whole(target, bytes.data(), bytes.size())) return problem_from(err);
    return {};
}

void remove_stale_saves(const std::string& target)
{
    // Most starts find nothing and make no lock file.
    if (leftover_writes_of(target).empty()) return;
    // Under the lock no other copy is inside a save.
    ScoreLock lock(target);
    if (!lock.held()) return;
    remove_leftover_writes_of(target);
}
