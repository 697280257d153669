// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The program's command line as UTF-8 texts, the program's name first.
// `argv` is what main received; platforms whose main gets the arguments in
// another encoding read them from the system instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);
