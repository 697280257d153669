// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/program_handoff.h"

#include <unistd.h>

// Replaces the running program with the one at path, returning only when execv fails.
void ContinueInProgram(const std::string& path, char** argv) {
    std::string program = path;
    argv[0] = program.data();
    ::execv(program.c_str(), argv);
}
