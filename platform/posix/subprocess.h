// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// Exit code of a finished child: 0..255, or 128 + signal number.
struct ProcessResult {
    int exitCode = 0;
    std::string output;  // what the child wrote to standard output
};

// The exit code a wait status stands for, as ProcessResult gives it.
int ExitCodeOf(int waitStatus);

// Runs a program found on PATH with these arguments (no shell involved) and
// waits for it. Nothing when it could not be started at all.
std::optional<ProcessResult> RunProcess(const std::vector<std::string>& argv);

// Starts a program found on PATH and does not wait for it; the child is
// detached so it never becomes a zombie of this process.
bool StartDetachedProcess(const std::vector<std::string>& argv);
