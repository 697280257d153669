// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// The file `module` was loaded from (the program itself for null), in
// UTF-8 and however deep it lies; empty when the system cannot say.
std::string ModulePath(HMODULE module);
