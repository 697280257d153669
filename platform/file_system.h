// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// True when anything (file, folder, link) exists at the path.
bool PathExists(const std::string& path);

// Creates one folder with the default permissions; false when it could not.
bool CreateFolder(const std::string& path);

// The whole content of a file; nothing when it is missing or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);

bool IsFolder(const std::string& path);

// True when the existing file cannot be opened for reading and writing, or
// another process holds a lock on it.
bool IsFileInUse(const std::string& path);

// Creates a new, empty file in `folder` (which ends in the separator) whose
// name starts with `prefix` and ends with `suffix`, never reusing an
// existing name. Returns its path, or nothing when the folder refuses it.
std::optional<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                            const std::string& suffix);

// Writes `data` to an existing file, replacing its contents.
bool WriteFileContents(const std::string& path, const std::string& data);

// Moves `from` over `to` in one step: readers see the old file or the new
// one, never a mixture. Both lie in the same folder.
bool ReplaceFile(const std::string& from, const std::string& to);

void RemoveFile(const std::string& path);

// The system's folder for temporary files, ending in the separator.
std::string TemporaryFolder();

// Moves `from` to `to` only if nothing exists at `to` yet; false otherwise
// (then `from` stays where it was).
bool MoveFileNoReplace(const std::string& from, const std::string& to);
