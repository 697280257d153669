// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/window_text.h"

#include "platform/wide_text.h"

// Sizes the buffer one over the reported length for the terminator, then trims to the count
// copied, which excludes it.
std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}
