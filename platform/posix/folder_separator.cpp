// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/folders.h"

// Without extern, a const at namespace scope would be private to this file.
extern const char kFolderSeparator = '/';
