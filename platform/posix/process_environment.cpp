// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/process_environment.h"

#include <cstdlib>

// Reads, sets and removes environment variables of this process. A variable set to an empty text
// still reads as a value, not as nullopt.
std::optional<std::string> ProcessVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetProcessVariable(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void RemoveProcessVariable(const char* name) {
    ::unsetenv(name);
}
