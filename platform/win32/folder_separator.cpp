// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/folder_separator.h"

// Defines the backslash as separator; without extern, a namespace-scope const could stay local to
// this file.
extern const char kFolderSeparator = '\\';
