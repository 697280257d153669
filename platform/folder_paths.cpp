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

namespace {

// A drive's path ("D:\Reports") or a server's ("\\server\share"); a bare
// "C:" is a file name.
bool IsWholeWindowsPath(std::string_view name) {
    return (name.size() >= 3 && name[1] == ':') || name.starts_with("\\\\");
}

}  // namespace

std::string PathInFolder(std::string folder, std::string_view name, char separator) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return folder;
    if (separator == kWindowsFolderSeparator && IsWholeWindowsPath(name)) return std::string(name);
    const auto isSeparator = [separator](char c) { return c == separator || c == '/'; };
    if (!isSeparator(folder.back())) folder += separator;
    if (isSeparator(name.front())) name.remove_prefix(1);
    return folder.append(name);
}

std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
