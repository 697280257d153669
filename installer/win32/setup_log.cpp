// SPDX-License-Identifier: AGPL-3.0-or-later
#include "setup_log.h"

#include <windows.h>

#include "platform/win32/unique_handles.h"

namespace kestrum::win32 {

namespace {

std::wstring SetupLogPath() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(kSetupLogVariable, path, MAX_PATH + 1);
    return length > 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

}  // namespace

bool WriteToSetupLog(const std::string& caption, const std::string& text) {
    const std::wstring path = SetupLogPath();
    if (path.empty()) return false;
    // A log that cannot be written still must not turn into a box: the
    // setup's exit code carries the failure either way.
    const UniqueFile file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return true;
    const std::string line = caption + ": " + text + "\r\n";
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return true;
}

}  // namespace kestrum::win32
