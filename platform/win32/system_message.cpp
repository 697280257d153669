// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/win32/system_message.h"

#include <string_view>

#include "platform/win32/unique_handles.h"

// Asks Windows for an error code's text and trims the line breaks at its end. A failed lookup
// leaves the length at zero, which leads to the numbered fallback.
std::wstring SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Frees the buffer FormatMessageW allocated, after the returned string has copied its text.
    const UniqueLocalMemory memory(text);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.remove_suffix(1);
    return message.empty() ? L"error " + std::to_wstring(code) : std::wstring(message);
}
