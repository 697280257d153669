// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// Replaces this process with the program at `path`, keeping the arguments
// after argv[0] (`argv` is null-terminated) and standard input. Returns only
// when that could not be done.
void ContinueInProgram(const std::string& path, char** argv);
