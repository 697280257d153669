// SPDX-License-Identifier: AGPL-3.0-or-later
// Known bad: a UTF-8 folder name handed to std::filesystem as a narrow text.
#include <filesystem>
#include <string>

bool FolderExists(const std::string& folder) {
    std::error_code error;
    return std::filesystem::exists(folder, error);
}
