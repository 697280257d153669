// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// What the save dialog shows on every toolkit.
inline constexpr const char* kSaveDialogTitle = "Select a Filename to Save";
// Added to a name typed without one.
inline constexpr const char* kSavedFileExtension = "pdf";

// One entry of the file type list; no extension means every file, which
// each toolkit writes its own way ("*", "*.*").
struct SaveFileType {
    const char* name;
    const char* extension;
};
inline constexpr SaveFileType kSaveFileTypes[] = {
    {"PDF Files", kSavedFileExtension},
    {"All Files", ""},
};
