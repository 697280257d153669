// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "app/program_run.h"

struct CommandLine {
    enum class Action { Run, Agent, Help, Version, Invalid };
    Action action = Action::Run;
    ProgramRequest request;
    std::string complaint;  // what made it Invalid, naming the option
};

// Reads `scrivanto [--output PATH] [--title TEXT] [--end-mark-fd N] [--single-instance]
// [--whole-jobs-only] | --agent | --help | --version`.
CommandLine ParseCommandLine(int argc, char** argv);

// Prints the help, the version or the complaint about a wrong command line,
// and returns the exit status; Run needs nothing printed and gives Done.
ExitStatus Answer(const CommandLine& commandLine);
