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

// `name` inside `folder`, with the separator between them unless the folder
// already ends in one.
std::string PathInFolder(std::string folder, std::string_view name);

// A UTF-8 path as the standard library's path; a plain std::string would be
// read in the Windows code page.
std::filesystem::path FileSystemPath(const std::string& path);
