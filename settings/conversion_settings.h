// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Every option of the program, one field per key of "General Settings" in
// Settings.ini. Lists store their selected index, on/off options 1 or 0;
// settings_keys says what any other value counts as. All zero and empty
// until LoadSettings fills it.
struct ConversionSettings {
    int32_t OutputParam = 0;
    int32_t SaveAs = 0;
    int32_t AfterFinished = 0;
    std::string SpecificFolderPath;
    std::string PDFTitle;
    std::string PDFAuthor;
    std::string PDFSubject;
    std::string PDFKeywords;
    int32_t PropertiesAlways = 0;
    std::string UserPassword;
    std::string OwnerPassword;
    int32_t UserPasswordUser = 0;
    int32_t UserPasswordOwner = 0;
    int32_t PermissionsPrint = 0;
    int32_t PermissionsHighPrint = 0;
    int32_t PermissionsEdit = 0;
    int32_t PermissionsCopy = 0;
    int32_t PermissionsEditNotes = 0;
    int32_t PermissionsFillAndSign = 0;
    int32_t PermissionsAccessible = 0;
    int32_t PermissionsDocAssembly = 0;
    int32_t PermissionsAlways = 0;
    int32_t PDFCompatibility = 0;
    int32_t EncryptionMethod = 0;
    // Whether a long job's pages may be converted by several Ghostscript
    // instances at once.
    int32_t ParallelConversion = 1;
    // The folder the last PDF was saved to; the save dialog starts there.
    std::string LastFolder;

    bool operator==(const ConversionSettings&) const = default;
};
