// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/folder_paths.h"

void EnsureTrailingSeparator(std::string& folder) {
    if (folder.empty() || folder.back() != kFolderSeparator) folder += kFolderSeparator;
}

// UTF-8 never uses the separator's byte inside a multi-byte character, so
// a plain search from the end is safe.
std::string FolderOfPath(const std::string& path) {
    const auto separator = path.rfind(kFolderSeparator);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string PathInFolder(std::string folder, std::string_view name) {
    EnsureTrailingSeparator(folder);
    return folder.append(name);
}

std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
