// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/helper_programs.h"

#include <unistd.h>

#include "platform/folder_paths.h"
#include "platform/known_folders.h"

std::string HelperProgramPath(const std::string& name) {
    const std::string ownFolder = FolderOfPath(RunningProgramPath());
    // Relative to the program folder, so an installation moved as a whole
    // still finds its helpers.
    const std::string installed = PathInFolder(ownFolder + SCRIVANTO_HELPERS_FROM_PROGRAMS, name);
    if (::access(installed.c_str(), X_OK) == 0) return installed;
    return ownFolder + name;
}
