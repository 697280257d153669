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
