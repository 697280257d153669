// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "platform/ghostscript_library.h"

// Opens the Ghostscript library of that shared-object name; what
// LoadGhostscriptLibrary does with the system's own.
GhostscriptLoad OpenGhostscriptLibrary(const std::string& sharedObjectName);
