// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "convert/ghostscript_arguments.h"

// Where the Ghostscript library of this `revision` keeps its own fonts,
// library and resource folders; folders that do not exist are left out.
GhostscriptFolders FindGhostscriptFolders(long revision);
