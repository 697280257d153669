// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// What a run has made and not yet finished with (the partial PDF, the
// document information, Ghostscript's temporary folder), removed when the
// print system cancels the run by a signal.
enum class CleanupKind { File, Folder };

// One path in the registry for as long as the object lives.
class CancelCleanupEntry {
public:
    CancelCleanupEntry(const std::string& path, CleanupKind kind);
    CancelCleanupEntry(const CancelCleanupEntry&) = delete;
    CancelCleanupEntry& operator=(const CancelCleanupEntry&) = delete;
    ~CancelCleanupEntry();

private:
    long m_id;
};

// From now on a cancelling signal (on Linux SIGINT, SIGTERM, SIGHUP and
// SIGPIPE) removes every registered path, folders with everything in them,
// and ends the process with `exitCode`. It works even while Ghostscript
// runs a job that never ends. Later calls change nothing.
void RemoveRegisteredPathsOnCancel(int exitCode);
