// SPDX-License-Identifier: AGPL-3.0-or-later
// The C runtime's copy of the environment is the one a DLL's getenv reads.
#include "platform/process_environment.h"

void SetProcessVariable(const char* name, const std::string& value) {
    _putenv_s(name, value.c_str());
}

void RemoveProcessVariable(const char* name) {
    _putenv_s(name, "");
}
