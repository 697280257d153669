// SPDX-License-Identifier: AGPL-3.0-or-later
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/file_outcome.h"
#include "platform/wide_text.h"

namespace {

// The system's text for an error code, without its line break.
std::string SystemMessage(DWORD code) {
    wchar_t text[512];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, 512, nullptr);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.remove_suffix(1);
    return message.empty() ? "error " + std::to_string(code) : Utf8FromWide(message);
}

}  // namespace

FileRefusal LastSystemRefusal() {
    return {SystemMessage(GetLastError())};
}
