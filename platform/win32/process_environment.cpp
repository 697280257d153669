// SPDX-License-Identifier: AGPL-3.0-or-later
// Through the C runtime, which a DLL's getenv shares with the program, and
// which passes every change on to the process's own environment.
#include "platform/process_environment.h"

#include <cstdlib>

#include "platform/wide_text.h"

std::optional<std::string> ProcessVariable(const char* name) {
    const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
    if (!value) return std::nullopt;
    return Utf8FromWide(value);
}

void SetProcessVariable(const char* name, const std::string& value) {
    _wputenv_s(WideFromUtf8(name).c_str(), WideFromUtf8(value).c_str());
}

void RemoveProcessVariable(const char* name) {
    _wputenv_s(WideFromUtf8(name).c_str(), L"");
}
