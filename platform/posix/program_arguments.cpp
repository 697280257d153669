// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/program_arguments.h"

// Copies the argc arguments into strings, leaving argv itself untouched.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}
