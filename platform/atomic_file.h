// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Writes the content to a new file beside `path` and renames it over
// `path`, so that readers see the old file or the new one, never a mix.
// A new file is readable by its owner alone; a replaced one keeps its
// permissions. False when it failed (the old file is then untouched).
bool ReplaceFileContent(const std::string& path, const std::string& content);

// An exclusive advisory lock on a lock file (created when missing), held
// from construction until destruction. Processes that take the same lock
// follow one another.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    bool IsHeld() const { return m_handle != kNoLock; }

private:
    // A file descriptor or a Windows handle, whichever the platform uses.
    static constexpr std::intptr_t kNoLock = -1;
    std::intptr_t m_handle = kNoLock;
};
