// SPDX-License-Identifier: AGPL-3.0-or-later
// Known good: every path made from UTF-8 on purpose; nothing here is refused.
#include <filesystem>
#include <string>

#include "platform/wide_text.h"

namespace {

std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(WideFromUtf8(path));
}

}  // namespace

void Clear(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(folder), error))
        std::filesystem::remove_all(entry.path(), error);
    const std::filesystem::path kept = FileSystemPath(folder);
    std::filesystem::remove(kept, error);
    std::filesystem::remove(std::filesystem::path(std::u8string(folder.begin(), folder.end())),
                            error);
}
