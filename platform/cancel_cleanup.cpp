// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/cancel_cleanup.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "platform/cancel_registry.h"
#include "platform/folder_paths.h"

namespace {

// Keeps the paths to delete if the run ends early, in two stores that an entry fills on
// construction and clears on destruction. The map, under its mutex, serves a cancel, which deletes
// the paths and exits. The fixed slots repeat what fits for a crash handler, which reads them
// through atomics alone. The crash reason is a separate atomic pointer, swapped by scoped objects.
struct Registry {
    std::mutex mutex;
    std::map<long, std::pair<std::string, CleanupKind>> paths;
    long nextId = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The same paths as the registry, in fixed storage that a crash handler can
// walk: a slot is filled, then published, and withdrawn by its entry.
enum SlotState : int { kFree, kFilling, kPublished };
struct CrashSlot {
    std::atomic<int> state{kFree};
    CleanupKind kind = CleanupKind::File;
    char path[4096] = {};
};
CrashSlot g_crashSlots[16];

// Returns the slot taken, or -1 when the path has 4096 bytes or more or no slot is free; such a
// path is still removed on a cancel, but not after a crash.
int PublishForCrash(const std::string& path, CleanupKind kind) {
    for (int slot = 0; slot < static_cast<int>(std::size(g_crashSlots)); ++slot) {
        CrashSlot& s = g_crashSlots[slot];
        // Reset for each slot, because a failed exchange overwrites it with the state it found.
        int expected = kFree;
        if (path.size() >= sizeof s.path || !s.state.compare_exchange_strong(expected, kFilling))
            continue;
        path.copy(s.path, path.size());
        s.path[path.size()] = '\0';
        s.kind = kind;
        // Stored last, so a handler that sees kPublished finds the path and kind complete.
        s.state.store(kPublished);
        return slot;
    }
    return -1;
}

std::atomic<const char*> g_crashReason{"scrivanto crashed"};

}  // namespace

CancelCleanupEntry::CancelCleanupEntry(const std::string& path, CleanupKind kind) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Rising ids make the map's order the order of creation, which the reverse walk on a cancel
    // relies on.
    m_id = registry.nextId++;
    registry.paths.emplace(m_id, std::make_pair(path, kind));
    m_crashSlot = PublishForCrash(path, kind);
}

CancelCleanupEntry::~CancelCleanupEntry() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.paths.erase(m_id);
    if (m_crashSlot >= 0) g_crashSlots[m_crashSlot].state.store(kFree);
}

void ForEachPathAfterCrash(void (*remove)(const char* path, CleanupKind kind)) {
    for (CrashSlot& slot : g_crashSlots)
        if (slot.state.load() == kPublished) remove(slot.path, slot.kind);
}

// Only the pointer is kept, so the text must outlive its use as the reason. Nested objects must
// end in reverse order to restore the right one.
CrashCulprit::CrashCulprit(const char* culprit) : m_previous(g_crashReason.exchange(culprit)) {}

CrashCulprit::~CrashCulprit() {
    g_crashReason.store(m_previous);
}

const char* CrashReason() {
    return g_crashReason.load();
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
