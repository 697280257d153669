// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/known_folders.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/wide_text.h"

namespace {

std::optional<std::string> ShellFolder(int csidl) {
    wchar_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return std::nullopt;
    std::string text = Utf8FromWide(folder);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> ApplicationDataFolder() {
    return ShellFolder(CSIDL_APPDATA);
}

std::optional<std::string> DocumentsFolder() {
    return ShellFolder(CSIDL_PERSONAL);
}

// DPAPI keeps the key with the user's profile, so the data folder is only
// asked for by code that keeps files of its own there.
std::optional<std::string> UserDataFolder() {
    return ShellFolder(CSIDL_LOCAL_APPDATA);
}
