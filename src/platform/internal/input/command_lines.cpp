/*
 * Splits what a single read returns into lines, carrying an unfinished one over in the state.
 */
#include "platform/internal/input/command_lines.h"

#include <unistd.h>

std::vector<std::string> read_command_lines(int fd, CommandLines& state, int& dropped)
{
    dropped = 0;
    std::vector<std::string> lines;
    char buf[kCommandReadBytes];
    const ssize_t n = read(fd, buf, sizeof buf);
    // At end of input or on an error n is 0 or -1, and the pending text stays untouched.
    for (ssize_t i = 0; i < n; ++i) {
        const char c = buf[i];
        if (c == '\n') {
            if (!state.dropping) lines.push_back(state.pending);
            state.pending.clear();
            state.dropping = false;
        } else if (state.dropping) {
            continue;
        } else if (state.pending.size() == kCommandLineBytes) {
            // 256 bytes are kept; the 257th drops the line.
            state.pending.clear();
            state.dropping = true;
            ++dropped;
        } else {
            state.pending += c;
        }
    }
    return lines;
}
