// SPDX-License-Identifier: AGPL-3.0-or-later
#include "setup_log.h"

#include <windows.h>

#include "platform/win32/unique_handles.h"

namespace kestrum::win32 {

namespace {

// Kestrum's texts are in the ANSI code page, as its message boxes take them.
std::wstring WideFromAnsi(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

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
    // The setup writes its log in UTF-16 with a byte-order mark, so that
    // install paths in any script read back as they are; one that Kestrum
    // starts gets the mark first.
    LARGE_INTEGER size{};
    std::wstring line = WideFromAnsi(caption + ": " + text + "\r\n");
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart == 0) line.insert(0, 1, L'\xFEFF');
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written,
              nullptr);
    return true;
}

}  // namespace kestrum::win32
