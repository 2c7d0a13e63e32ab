// What the window of a failed start-up says below the console's log (which
// stays as it is): where the game looked for its data and what to do about
// it, in steady light grey, so that a player who started it from a menu
// knows the next step.
#pragma once

#include <string>
#include <vector>

// The lines, each no wider than the text screen, for the data folder the
// game looked in ("" for the current folder).
std::vector<std::string> start_help_lines(const std::string& folder);

// Writes them into the text screen below what the console wrote there: a
// blank row after the log, then the lines.
void write_start_help(const std::string& folder);
