// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/core/settings_printer.h"

// Writes the settings record as one braced line for GoogleTest, which finds this overload by
// argument-dependent lookup when a comparison such as EXPECT_EQ fails, so it must stay in the
// record's namespace. Labels follow the settings file's keys, not the field names, and their sense
// can look reversed: PermissionsPrint=1 means disallowPrint is 1. Text is quoted so that an empty
// value or a stray space shows, but quotes inside a value are not escaped.
void PrintTo(const ConversionSettings& s, std::ostream* out) {
    *out << "{OutputParam=" << s.preset << " SaveAs=" << s.saveAs
         << " AfterFinished=" << s.afterFinished << " SpecificFolderPath=\"" << s.specificFolder
         << "\" PDFTitle=\"" << s.title << "\" PDFAuthor=\"" << s.author << "\" PDFSubject=\""
         << s.subject << "\" PDFKeywords=\"" << s.keywords
         << "\" PropertiesAlways=" << s.keepProperties << " UserPassword=\"" << s.openPassword
         << "\" OwnerPassword=\"" << s.ownerPassword << "\" UserPasswordUser=" << s.useOpenPassword
         << " UserPasswordOwner=" << s.useOwnerPassword << " PermissionsPrint=" << s.disallowPrint
         << " PermissionsHighPrint=" << s.allowLowResolutionPrint
         << " PermissionsEdit=" << s.disallowModify << " PermissionsCopy=" << s.disallowCopy
         << " PermissionsEditNotes=" << s.disallowComments
         << " PermissionsFillAndSign=" << s.allowFormFilling
         << " PermissionsAccessible=" << s.allowScreenReaders
         << " PermissionsDocAssembly=" << s.allowAssembly
         << " PermissionsAlways=" << s.keepPermissions << " PDFCompatibility=" << s.compatibility
         << " ParallelConversion=" << s.parallelConversion << "}";
}
