// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_outcome.h"

// The file-system calls by which a conversion makes, checks and places its
// files, each as platform/file_system.h describes it. The conversion takes
// them through this interface so that a test can make any of them refuse
// (a full disk, a folder that vanished, a refused rename) without a real
// fault on a real disk.
class FileSystemOps {
public:
    virtual ~FileSystemOps() = default;

    virtual FileResult<std::string> CreateUniqueFile(const std::string& folder,
                                                     const std::string& prefix,
                                                     const std::string& suffix) = 0;
    virtual FileOutcome WriteContents(const std::string& path, const std::string& data) = 0;
    virtual FileOutcome FlushToDisk(const std::string& path) = 0;
    virtual FileResult<std::string> ReadTail(const std::string& path, std::size_t bytes) = 0;
    virtual FileOutcome Replace(const std::string& from, const std::string& to) = 0;
    virtual FileOutcome MoveNoReplace(const std::string& from, const std::string& to) = 0;
    [[nodiscard]] virtual bool Exists(const std::string& path) = 0;
    virtual void Remove(const std::string& path) = 0;
};

// The platform's own file system.
FileSystemOps& SystemFileOps();
