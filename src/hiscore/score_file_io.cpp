#include "hiscore/score_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr const char* kTempInfix = ".saving-";
constexpr size_t kTempRandomChars = 6;  // mkstemp's XXXXXX
constexpr int kLockTries = 300;         // 10 ms apart: 3 s for another copy's save
constexpr useconds_t kLockPauseMicros = 10000;

FILE_PROBLEM problem_from(int err)
{
    std::string reason = std::strerror(err);
    if (!reason.empty()) reason[0] = char(std::tolower((unsigned char)reason[0]));
    return {reason};
}

FILE_PROBLEM not_regular() { return {"not a regular file"}; }

bool write_all_at(int fd, const unsigned char* data, size_t size)
{
    off_t at = 0;
    while (size > 0) {
        ssize_t n = pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

// Open flags that never wait for a FIFO's other end or make a terminal ours.
constexpr int kSafeOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder entry holding the file, synced so that the rename survives a
// power cut. Failure here changes nothing the player could act on.
void sync_folder(const std::string& path)
{
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The mode a new file gets from a plain create, or the old file's mode.
mode_t mode_for(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

FILE_PROBLEM rewrite_in_place(const std::string& target, const FileBytes& bytes)
{
    int fd = open(target.c_str(), O_WRONLY | kSafeOpen);
    if (fd < 0) return problem_from(errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return not_regular();
    }
    bool ok = write_all_at(fd, bytes.data(), bytes.size()) &&
              ftruncate(fd, off_t(bytes.size())) == 0 && fsync(fd) == 0;
    int err = errno;
    ok = (close(fd) == 0) && ok;
    if (!ok) return problem_from(err ? err : EIO);
    return {};
}
}  // namespace

ReadResult read_regular_file(const std::string& path, size_t max_bytes, FileBytes& out)
{
    out.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? ReadResult::absent : ReadResult::unreadable;
    if (!S_ISREG(st.st_mode)) return ReadResult::not_regular;
    int fd = open(path.c_str(), O_RDONLY | kSafeOpen);
    if (fd < 0) return errno == ENOENT ? ReadResult::absent : ReadResult::unreadable;
    // The path may have been swapped between the stat and the open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadResult::not_regular;
    }
    out.resize(max_bytes);
    size_t got = 0;
    while (got < max_bytes) {
        ssize_t n = read(fd, out.data() + got, max_bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            out.clear();
            return ReadResult::unreadable;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    close(fd);
    out.resize(got);
    return ReadResult::read;
}

std::string real_target(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
    return path;
}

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

std::string save_temp_template(const std::string& target)
{
    return target + kTempInfix + std::string(kTempRandomChars, 'X');
}

FILE_PROBLEM check_replaceable(const std::string& target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return not_regular();
    // A file the player may not write stays as it is, as it would with a
    // write in place.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return problem_from(errno);
    return {};
}

FILE_PROBLEM replace_file(const std::string& target, const FileBytes& bytes)
{
    if (FILE_PROBLEM refused = check_replaceable(target)) return refused;
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;

    std::string temp = save_temp_template(target);
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        const int err = errno;
        if (exists) return rewrite_in_place(target, bytes);
        return problem_from(err);
    }
    bool ok = fchmod(fd, mode_for(target)) == 0 && write_all_at(fd, bytes.data(), bytes.size()) &&
              fsync(fd) == 0;
    int err = errno;
    ok = (close(fd) == 0) && ok;
    if (ok && rename(temp.c_str(), target.c_str()) == 0) {
        sync_folder(target);
        return {};
    }
    if (ok) err = errno;
    unlink(temp.c_str());
    return problem_from(err ? err : EIO);
}

namespace {
// The names of the folder's entries that a killed save of target left behind.
std::vector<std::string> stale_saves(const std::string& target)
{
    std::vector<std::string> found;
    const std::string prefix = base_of(target) + kTempInfix;
    const std::string folder = folder_of(target);
    DIR* d = opendir(folder.c_str());
    if (!d) return found;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + kTempRandomChars ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool random_part = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            random_part = random_part && std::isalnum((unsigned char)name[i]);
        struct stat st {};
        const std::string path = folder + "/" + name;
        if (random_part && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(path);
    }
    closedir(d);
    return found;
}
}  // namespace

void remove_stale_saves(const std::string& target)
{
    // Most starts find nothing and make no lock file.
    if (stale_saves(target).empty()) return;
    // Under the lock no other copy is inside a save, so every such file is
    // one whose save was killed.
    ScoreLock lock(target);
    if (!lock.held()) return;
    for (const std::string& path : stale_saves(target)) unlink(path.c_str());
}
