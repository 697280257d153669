// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/ghostscript_install.h"

#include <cstdio>

#include "platform/file_system.h"
#include "platform/folder_paths.h"

#ifndef SCRIVANTO_GS_ICC_PROFILE
#error "SCRIVANTO_GS_ICC_PROFILE must name Ghostscript's sRGB profile"
#endif

#ifndef SCRIVANTO_GS_DATA_DIR
#error "SCRIVANTO_GS_DATA_DIR must name Ghostscript's shared data folder"
#endif

namespace {

// 10000 -> "10.00.0", the name of the versioned data folder.
std::string VersionFolderName(long revision) {
    char text[32];
    // 10031 gives 10, then 1003 % 100 = 3 padded to "03", then 1: "10.03.1".
    std::snprintf(text, sizeof text, "%ld.%02ld.%ld", revision / 1000, (revision / 10) % 100,
                  revision % 10);
    return text;
}

}  // namespace

// The program's folder plays no part here: the data folder is fixed when the program is built.
GhostscriptFolders FindGhostscriptFolders(long revision, const std::string& /*programFolder*/) {
    const std::string root = SCRIVANTO_GS_DATA_DIR;
    const std::string versioned = PathInFolder(root, VersionFolderName(revision));
    GhostscriptFolders folders;
    folders.pathListSeparator = ':';
    // The order is the search order: the fonts shared by all revisions come before this revision's
    // own library folder.
    for (const std::string& folder :
         {PathInFolder(root, "fonts"), PathInFolder(versioned, "lib")}) {
        if (IsFolder(folder)) folders.searchPath.push_back(folder);
    }
    // Tested without the closing separator but stored with it, as resourceFolder requires; it
    // stays empty when the folder is absent.
    if (IsFolder(PathInFolder(versioned, "Resource")))
        folders.resourceFolder = PathInFolder(versioned, "Resource/");
    folders.outputIntentProfile = SCRIVANTO_GS_ICC_PROFILE;
    return folders;
}
