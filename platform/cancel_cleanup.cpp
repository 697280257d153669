// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/cancel_cleanup.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/cancel_registry.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<long, std::pair<std::string, CleanupKind>> paths;
    long nextId = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Paths are UTF-8 everywhere; a plain std::string would be read in the
// Windows code page.
std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

CancelCleanupEntry::CancelCleanupEntry(const std::string& path, CleanupKind kind) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    m_id = registry.nextId++;
    registry.paths.emplace(m_id, std::make_pair(path, kind));
}

CancelCleanupEntry::~CancelCleanupEntry() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.paths.erase(m_id);
}

void RemoveRegisteredPathsAndExit(int exitCode) {
    Registry& registry = TheRegistry();
    // Held until the process ends, so no entry goes away meanwhile.
    registry.mutex.lock();
    for (auto it = registry.paths.rbegin(); it != registry.paths.rend(); ++it) {
        const auto& [path, kind] = it->second;
        const std::filesystem::path target = FileSystemPath(path);
        std::error_code ignored;
        if (kind == CleanupKind::File) {
            std::filesystem::remove(target, ignored);
        } else {
            // Ghostscript may still create a file in the folder meanwhile.
            for (int attempt = 0; attempt < 3 && std::filesystem::exists(target, ignored);
                 ++attempt)
                std::filesystem::remove_all(target, ignored);
        }
    }
    std::_Exit(exitCode);
}
