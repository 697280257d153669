// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/folder_separator.h"

// Appends the folder separator unless the text already ends in one; an
// empty text becomes the separator alone. Only the last character counts.
void EnsureTrailingSeparator(std::string& folder);

// The text up to and including the last folder separator; empty when the
// path holds none.
std::string FolderOfPath(const std::string& path);

// The separator of Windows paths, for the code that makes them on every
// platform (the installer's, tested natively too).
inline constexpr char kWindowsFolderSeparator = '\\';

// `name` inside `folder`, with exactly one separator between them ("/"
// counts as one on Windows too). An empty folder or name leaves the other;
// with Windows separators a name that is a whole path of its own (a drive's
// or a server's) stays as it is.
std::string PathInFolder(std::string folder, std::string_view name,
                         char separator = kFolderSeparator);

// A UTF-8 path as the standard library's path; a plain std::string would be
// read in the Windows code page.
std::filesystem::path FileSystemPath(const std::string& path);
