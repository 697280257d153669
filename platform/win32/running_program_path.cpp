// SPDX-License-Identifier: AGPL-3.0-or-later
#include <windows.h>

#include "platform/known_folders.h"
#include "platform/wide_text.h"
#include "platform/win32/module_path.h"

std::string ModulePath(HMODULE module) {
    // Grows the buffer until the path fits: installs may be deeper than MAX_PATH.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return Utf8FromWide(path.substr(0, length));
        path.resize(path.size() * 2);
    }
}

std::string RunningProgramPath() {
    return ModulePath(nullptr);
}
