/*
 * Writes an export under a temporary name and puts it in place with a rename. open makes the file
 * and sets the signal handlers, the caller writes through fd(), and then commit or discard ends
 * it. The temporary name is also kept in a plain global buffer, which a signal handler can read.
 */
#include "export/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The new file of the export running, for the signal handler to remove.
char temp_for_signal[4096];

void remove_and_die(int sig)
{
    if (temp_for_signal[0]) unlink(temp_for_signal);
    // With the default action back, the signal raised again ends the process as that signal would
    // have.
    signal(sig, SIG_DFL);
    raise(sig);
}

std::string why(const std::string& path, int error)
{
    return "cannot write " + path + ": " + std::strerror(error);
}
}  // namespace

std::string OutputFile::open(const std::string& path)
{
    path_ = path;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "cannot write " + path + ": not a regular file";
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // In the same folder, as rename cannot move a file between file systems.
    std::string pattern = folder + "." + name + ".exporting-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    // The size counts the closing zero, so the copy below always fits.
    if (buf.size() > sizeof temp_for_signal) return why(path, ENAMETOOLONG);
    fd_ = mkstemp(buf.data());
    if (fd_ < 0) return why(path, errno);
    temp_ = buf.data();
    std::memcpy(temp_for_signal, buf.data(), buf.size());
    // mkstemp makes the file 0600; a umask of 022 turns this into 0644. The umask can only be read
    // by setting it, so it is put back at once.
    fchmod(
        fd_, 0644 & ~[] {
            mode_t m = umask(0);
            umask(m);
            return m;
        }());
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(sig, remove_and_die);
    return "";
}

std::string OutputFile::commit()
{
    int error = 0;
    if (fsync(fd_) != 0) error = errno;
    if (close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    if (!error && rename(temp_.c_str(), path_.c_str()) != 0) error = errno;
    if (error) {
        discard();
        return why(path_, error);
    }
    temp_.clear();
    temp_for_signal[0] = 0;
    return "";
}

// Harmless to repeat: after commit there is no descriptor or name left, so the destructor does
// nothing.
void OutputFile::discard()
{
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    temp_for_signal[0] = 0;
}
