// Runs a program as a player would from a terminal with no desktop: DISPLAY
// and WAYLAND_DISPLAY unset, its output captured.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;     // the exit status, or -1 when it did not exit (a signal)
    std::string output;  // standard output and standard error together
};

// file_size_limit (bytes, 0 for none): larger writes fail with EFBIG.
ProgramRun run_program(const std::vector<std::string>& args, long file_size_limit = 0);
