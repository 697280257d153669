// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Ghostscript's own folders as installed on this machine; empty when absent.
struct GhostscriptFolders {
    std::vector<std::string> searchPath;  // font and library folders, in search order
    std::string resourceFolder;           // ends in the folder separator
    char pathListSeparator = ':';
    // The sRGB profile a PDF/A file names as its output intent, in a form
    // Ghostscript's file operator opens.
    std::string outputIntentProfile;
};

// Where the Ghostscript library of this `revision` keeps its own fonts,
// library and resource folders (beside the program in `programFolder` where
// the platform installs them so); folders that do not exist are left out.
GhostscriptFolders FindGhostscriptFolders(long revision, const std::string& programFolder);
