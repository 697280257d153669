// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/ghostscript_install.h"

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/win32/short_path.h"

namespace {

std::string WithoutTrailingSeparator(std::string folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace

// The setup program puts Ghostscript's folders beside the program. Their
// short form keeps a folder name with blanks from splitting the search path,
// and lets Ghostscript list the resource folders, which it does with the
// code page's calls.
GhostscriptFolders FindGhostscriptFolders(long /*revision*/, const std::string& programFolder) {
    GhostscriptFolders folders;
    folders.pathListSeparator = ';';
    // The DLL carries Ghostscript's colour profiles in its built-in files.
    folders.outputIntentProfile = "%rom%iccprofiles/srgb.icc";
    const std::string base = WithoutTrailingSeparator(programFolder);
    if (base.empty()) return folders;
    const std::string shortBase = ShortPathOf(base);
    for (const char* name : {"fonts", "lib"}) {
        if (IsFolder(PathInFolder(base, name)))
            folders.searchPath.push_back(PathInFolder(shortBase, name));
    }
    if (IsFolder(PathInFolder(base, "Resource")))
        folders.resourceFolder = PathInFolder(shortBase, "Resource\\");
    return folders;
}
