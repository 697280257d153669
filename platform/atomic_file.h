// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "platform/held_file.h"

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

    bool IsHeld() const { return m_file != nullptr; }

private:
    // Closing the file releases the lock.
    UniqueHeldFile m_file;
};
