// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/win32/short_path.h"

#include <windows.h>

#include <optional>

#include "platform/wide_text.h"

// Finds spellings of a path for calls that cannot take every Unicode name. AnsiPathFromUtf8 tries
// the path as it stands, then the result of ShortPathOf, which falls back to its input when the
// system gives no short form.
std::string ShortPathOf(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD length = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (length == 0) return path;
    std::wstring shortPath(length, L'\0');
    const DWORD written = GetShortPathNameW(wide.c_str(), shortPath.data(), length);
    // The first call counts the terminating zero, a successful second one does not, so a count of
    // `length` or more means the buffer no longer fits.
    if (written == 0 || written >= length) return path;
    shortPath.resize(written);
    return Utf8FromWide(shortPath);
}

namespace {

std::optional<std::string> Ansi(const std::wstring& wide) {
    // WideCharToMultiByte fails on a zero size, so empty text is answered here.
    if (wide.empty()) return std::string();
    BOOL lossy = FALSE;
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, &lossy);
    // `lossy` is set when a default character had to stand in.
    if (length <= 0 || lossy) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::string AnsiPathFromUtf8(const std::string& path, std::size_t longest) {
    // The limit applies to the converted bytes, not the UTF-8 ones.
    if (auto text = Ansi(WideFromUtf8(path)); text && text->size() <= longest) return *text;
    return Ansi(WideFromUtf8(ShortPathOf(path))).value_or(std::string());
}
