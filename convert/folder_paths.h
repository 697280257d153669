// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "platform/folder_separator.h"

// Appends the folder separator unless the text already ends in one; an
// empty text becomes the separator alone. Only the last character counts.
void EnsureTrailingSeparator(std::string& folder);

// The text up to and including the last folder separator; empty when the
// path holds none.
std::string FolderOfPath(const std::string& path);
