// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// What a run has made and not yet finished with (the partial PDF, the
// document information, Ghostscript's temporary folder), removed when the
// print system cancels the run by a signal, or when the process crashes.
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
    int m_crashSlot;
};

// From now on a cancelling signal (on Linux SIGINT, SIGTERM, SIGHUP and
// SIGPIPE) removes every registered path, folders with everything in them,
// and ends the process with `exitCode`. It works even while Ghostscript
// runs a job that never ends. Later calls change nothing.
void RemoveRegisteredPathsOnCancel(int exitCode);

// Does at once what a cancelling signal does after the call above: removes
// every registered path and ends the process with its exit code. For a run
// whose Ghostscript does not stop when asked, such as a job that loops
// without reading; it may still be running on another thread.
[[noreturn]] void CancelRunNow();

// From now on a crash (on Linux SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT;
// on Windows an unhandled exception) removes every registered path with the
// few calls a crashed process can still trust, writes `heading`, the
// culprit and the kind of crash to standard error, and ends the process
// with `exitCode`. Later calls change nothing.
void RemoveRegisteredPathsOnCrash(int exitCode, const std::string& heading);

// While it lives, a crash is reported as `culprit`'s ("Ghostscript crashed
// while converting the job") instead of the program's own.
class CrashCulprit {
public:
    explicit CrashCulprit(const char* culprit);
    CrashCulprit(const CrashCulprit&) = delete;
    CrashCulprit& operator=(const CrashCulprit&) = delete;
    ~CrashCulprit();

private:
    const char* m_previous;
};
