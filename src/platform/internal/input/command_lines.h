// Lines of text from a descriptor that never blocks (the test pad's FIFO),
// read in bounded steps: at most kCommandReadBytes a call, and no line kept
// longer than kCommandLineBytes, so that whatever writes to it (or a device
// named in its place) costs a poll no more time or memory than that.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kCommandReadBytes = 4096;
constexpr size_t kCommandLineBytes = 256;

struct CommandLines {
    std::string pending;    // the start of a line not yet ended
    bool dropping = false;  // inside a line too long to keep, until its end
};

// The lines ended since the last call, without their line breaks. Each line
// too long to keep is left out, and counted in dropped.
std::vector<std::string> read_command_lines(int fd, CommandLines& state, int& dropped);
