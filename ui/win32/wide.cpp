// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/wide.h"

#include <windows.h>

// Converts each way in a single call: a worst-case buffer, then a trim to the length written, so
// empty input or a failed call gives an empty string.
std::wstring Wide(std::string_view utf8) {
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    // A UTF-16 unit needs at most three UTF-8 bytes: a euro sign takes 3, a surrogate pair 4 of
    // its 6.
    std::string utf8(wide.size() * 3, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return utf8;
}
