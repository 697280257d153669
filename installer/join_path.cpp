// SPDX-License-Identifier: AGPL-3.0-or-later
#include "join_path.h"

namespace kestrum {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    // Two characters are never taken as a drive, so "C:" is joined like a file name.
    if (name.size() >= 3 && name[1] == ':') return name;
    if (name.starts_with("\\\\")) return name;
    std::string result = folder;
    if (!IsSeparator(result.back())) result += '\\';
    result.append(name, IsSeparator(name.front()) ? 1 : 0);
    return result;
}

}  // namespace kestrum
