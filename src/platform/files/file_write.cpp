#include "platform/files/file_write.h"

#include <dirent.h>
#include <stdio.h>  // renameat2
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace {
constexpr const char* kTempInfix = ".saving-";
constexpr size_t kTempRandomChars = 6;  // as mkstemp's XXXXXX
constexpr int kMaxLinks = 40;           // the kernel's own limit on a path's links
constexpr int kCreateTries = 100;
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

bool write_all_at(int fd, const void* data, size_t size)
{
    auto bytes = static_cast<const unsigned char*>(data);
    off_t at = 0;
    while (size > 0) {
        ssize_t n = pwrite(fd, bytes, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

// The folder entry of a renamed file, synced so that the rename survives a
// power cut. Failure here changes nothing the player could act on.
void sync_folder(const std::string& path)
{
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The six characters of a new file's name. Not random(): the game's
// sequence is the game's alone.
std::string random_part()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand rng([] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return uint32_t(t.tv_nsec) ^ uint32_t(t.tv_sec) ^ (uint32_t(getpid()) << 16);
    }());
    std::string s(kTempRandomChars, 'X');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

// A new file beside target, made as a plain create makes it (the umask
// applies) and locked; -1 with errno when none can be made. A removal of
// leftovers may take the file between its creation and the lock: then
// another is made.
int create_locked(const std::string& target, std::string& name)
{
    for (int i = 0; i < kCreateTries; ++i) {
        name = target + kTempInfix + random_part();
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        struct stat st {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The old file's owner and group on the new one; false when this process
// may not give them (another player's file).
bool keep_owner(int fd, const struct stat& old)
{
    struct stat now {};
    if (fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

int rewrite_in_place(const std::string& target, const void* data, size_t size)
{
    int fd = open(target.c_str(), O_WRONLY | kSafeOpen);
    if (fd < 0) return errno;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return kNotRegularFile;
    }
    bool ok = write_all_at(fd, data, size) && ftruncate(fd, off_t(size)) == 0 && fsync(fd) == 0;
    int err = errno;
    ok = close(fd) == 0 && ok;
    return ok ? 0 : (err ? err : EIO);
}

// Gives temp the name target when nothing has it yet. Where the file system
// cannot rename without replacing, a second link is made and the first goes.
bool place_without_replacing(const std::string& temp, const std::string& target)
{
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(temp.c_str(), target.c_str()) != 0) return false;
    unlink(temp.c_str());
    return true;
}

bool is_random_part(const std::string& s)
{
    if (s.size() != kTempRandomChars) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The files in folder that look like a write's new file: those of the file
// name only, or of every name when it is empty. Regular files only.
std::vector<std::string> leftover_writes(const std::string& folder, const std::string& name)
{
    std::vector<std::string> found;
    const std::string infix = kTempInfix;
    DIR* d = opendir(folder.c_str());
    if (!d) return found;
    while (dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        const size_t at = entry.size() < infix.size() + kTempRandomChars
                              ? std::string::npos
                              : entry.size() - kTempRandomChars - infix.size();
        if (at == std::string::npos || at == 0 || entry.compare(at, infix.size(), infix) != 0 ||
            !is_random_part(entry.substr(at + infix.size())))
            continue;
        if (!name.empty() && (at != name.size() || entry.compare(0, at, name) != 0)) continue;
        struct stat st {};
        const std::string path = folder + "/" + entry;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) found.push_back(path);
    }
    closedir(d);
    return found;
}

void remove_leftover_writes(const std::string& folder, const std::string& name)
{
    for (const std::string& path : leftover_writes(folder, name)) {
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | kSafeOpen);
        if (fd < 0) continue;
        // A write that is still running holds its lock until its rename.
        struct stat held {
        }, now{};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
            lstat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
            held.st_dev == now.st_dev)
            unlink(path.c_str());
        close(fd);
    }
}
}  // namespace

bool make_folders(const std::string& dir)
{
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

std::string write_target(const std::string& path)
{
    std::string p = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char link[PATH_MAX];
        ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
        if (n <= 0) return p;
        const std::string to(link, size_t(n));
        p = to[0] == '/' ? to : folder_of(p) + "/" + to;
    }
    return p;  // a loop: the write fails on it (ELOOP)
}

int write_refusal(const std::string& path)
{
    const std::string target = write_target(path);
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(st.st_mode)) return kNotRegularFile;
    // A file the player may not write stays as it is, as it would with a
    // write in place.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

int write_file_whole(const std::string& path, const void* data, size_t size)
{
    const std::string target = write_target(path);
    if (int refused = write_refusal(target)) return refused;
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;

    std::string temp;
    int fd = create_locked(target, temp);
    if (fd < 0) {
        const int err = errno;
        return exists ? rewrite_in_place(target, data, size) : err;
    }
    if (exists && !keep_owner(fd, old)) {
        unlink(temp.c_str());
        close(fd);
        return rewrite_in_place(target, data, size);
    }
    bool ok = (!exists || fchmod(fd, old.st_mode & 07777) == 0) && write_all_at(fd, data, size) &&
              fsync(fd) == 0;
    // Renamed while still locked, so that no removal of leftovers takes it.
    if (ok && rename(temp.c_str(), target.c_str()) == 0) {
        close(fd);
        sync_folder(target);
        return 0;
    }
    const int err = errno;
    unlink(temp.c_str());
    close(fd);
    return err ? err : EIO;
}

int write_new_file(const std::string& path, const void* data, size_t size)
{
    std::string temp;
    int fd = create_locked(path, temp);
    if (fd < 0) return errno;
    bool ok = write_all_at(fd, data, size) && fsync(fd) == 0 && place_without_replacing(temp, path);
    const int err = ok ? 0 : errno ? errno : EIO;
    if (!ok) unlink(temp.c_str());
    close(fd);
    if (ok) sync_folder(path);
    return err;
}

std::string write_temp_template(const std::string& target)
{
    return target + kTempInfix + std::string(kTempRandomChars, 'X');
}


std::vector<std::string> leftover_writes_of(const std::string& path)
{
    const std::string target = write_target(path);
    return leftover_writes(folder_of(target), base_of(target));
}

void remove_leftover_writes_of(const std::string& path)
{
    const std::string target = write_target(path);
    remove_leftover_writes(folder_of(target), base_of(target));
}

void remove_leftover_writes_in(const std::string& folder) { remove_leftover_writes(folder, ""); }

std::string write_error_text(int error)
{
    return error == kNotRegularFile ? "not a regular file" : std::strerror(error);
}

std::string write_error_phrase(int error)
{
    std::string phrase = write_error_text(error);
    if (!phrase.empty()) phrase[0] = char(std::tolower(static_cast<unsigned char>(phrase[0])));
    return phrase;
}
