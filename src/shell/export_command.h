// --verify and --export: the replay played again by zentrok-export, a
// program of its own built on the headless backend (this one links the real
// one, which needs a desktop), with this run's data folder and settings.
#pragma once

#include "shell/command_line.h"

// Runs the export program in place of this one; returns only when it cannot
// be run (status 1) or the replay named is not there (2).
int run_export_program(const CommandLine& options);
