// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/file_outcome.h"

// The longest single file name and the longest full path, in bytes without
// a terminating zero, that this platform's file systems accept.
extern const std::size_t kMaxFileNameBytes;
extern const std::size_t kMaxPathBytes;

// The length of a path as the platform's path limit counts it: bytes, or on
// Windows UTF-16 units, so a path of non-Latin letters is not taken for too
// long.
std::size_t PathLength(const std::string& path);

// True when anything (file, folder, link) exists at the path.
[[nodiscard]] bool PathExists(const std::string& path);

// Creates one folder that only the user may enter; false when it could not.
bool CreateFolder(const std::string& path);

// The largest file ReadWholeFile takes: far above any settings file, far
// below what would exhaust memory.
inline constexpr std::size_t kLargestWholeFile = 1024 * 1024;

// The whole content of a regular file; nothing when it is missing,
// unreadable, larger than kLargestWholeFile, or no regular file at all (a
// pipe would wait for a writer for ever, a device never end).
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

[[nodiscard]] bool IsFolder(const std::string& path);

// Empty when `path` is an existing folder (a link to one counts); otherwise
// the system's reason why it is none.
[[nodiscard]] std::string WhyNotAFolder(const std::string& path);

// True when the existing file cannot be opened for reading and writing, or
// another process holds a lock on it.
[[nodiscard]] bool IsFileInUse(const std::string& path);

// Creates a new, empty file in `folder` (which ends in the separator) whose
// name starts with `prefix` and ends with `suffix`, never reusing an
// existing name; only the user may read or write it. Returns its path, or
// the system's reason when the folder refuses it.
// The unique part between prefix and suffix has kUniquePartLength characters.
extern const std::size_t kUniquePartLength;
FileResult<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                         const std::string& suffix);

// Writes `data` to an existing file, replacing its contents.
FileOutcome WriteFileContents(const std::string& path, const std::string& data);

// Moves `from` over `to` in one step: readers see the old file or the new
// one, never a mixture. Both lie in the same folder. The new file gets the
// permissions of the one it replaces, or those of any new file of the user.
FileOutcome ReplaceFile(const std::string& from, const std::string& to);

void RemoveFile(const std::string& path);

// Writes the file's data through to the disk; refused when the file system
// cannot keep it (a full disk shows here at the latest).
FileOutcome FlushFileToDisk(const std::string& path);

// The last `bytes` bytes of a file, or all of it when it is shorter;
// the system's reason when it cannot be read.
FileResult<std::string> ReadFileTail(const std::string& path, std::size_t bytes);

// The system's folder for temporary files, ending in the separator.
std::string TemporaryFolder();

// Moves `from` to `to` only if nothing exists at `to` yet; refused otherwise
// (then `from` stays where it was). The moved file gets the permissions any
// new file of the user gets. Works on file systems without an atomic
// rename-without-replace too; it never overwrites.
FileOutcome MoveFileNoReplace(const std::string& from, const std::string& to);

// Why an existing file cannot be replaced by a new one.
enum class ReplaceProblem {
    None,          // nothing there, or a file that may be replaced
    InUse,         // another program holds it (see IsFileInUse)
    ReadOnly,      // the user may not write it
    DanglingLink,  // a symbolic link to a file that does not exist
    Device,        // a device, not a file (on Windows also "C:\\out\\CON")
};

[[nodiscard]] ReplaceProblem CheckReplaceTarget(const std::string& path);

// The file the path stands for: the target of a symbolic link (links
// followed all the way), or the path itself when it is no link or its
// target does not exist.
[[nodiscard]] std::string FollowLinks(const std::string& path);
