// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/cancel_cleanup.h"
#include "platform/file_system.h"

// A temporary file that is removed when the operation that made it ends, or
// when the run is cancelled, unless it was handed on with Release().
class ScopedFile {
public:
    explicit ScopedFile(std::string path) : m_path(std::move(path)) {
        m_cancelCleanup.emplace(m_path, CleanupKind::File);
    }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ~ScopedFile() {
        if (!m_path.empty()) RemoveFile(m_path);
    }
    const std::string& path() const { return m_path; }
    void Release() {
        m_cancelCleanup.reset();
        m_path.clear();
    }

private:
    std::string m_path;
    std::optional<CancelCleanupEntry> m_cancelCleanup;
};
