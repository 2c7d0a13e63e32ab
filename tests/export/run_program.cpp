/*
 * Forks and execs the program with both output streams sent into one pipe, which the parent reads
 * to its end before collecting the exit status.
 */
#include "run_program.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

ProgramRun run_program(const std::vector<std::string>& args, long file_size_limit)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (file_size_limit > 0) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
            const rlimit limit{rlim_t(file_size_limit), rlim_t(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    // Were this end left open here, read would never see the end of the output.
    close(pipe_fds[1]);
    ProgramRun run;
    char buf[4096];
    // Reading comes before waitpid because a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;)
        run.output.append(buf, size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
