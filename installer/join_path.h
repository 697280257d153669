// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

namespace kestrum {

// Joins a folder and a file name with exactly one separator; a name that is
// already absolute (a drive or two leading backslashes) comes back unchanged.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace kestrum
