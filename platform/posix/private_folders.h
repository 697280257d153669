// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// Creates the absolute folder path and every missing folder above it,
// readable by the user alone; folders already there are left as they are.
bool CreatePrivateFolderPath(const std::string& folder);
