// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/core/settings_printer.h"

void PrintTo(const ConversionSettings& s, std::ostream* out) {
    *out << "{OutputParam=" << s.OutputParam << " SaveAs=" << s.SaveAs
         << " AfterFinished=" << s.AfterFinished << " SpecificFolderPath=\"" << s.SpecificFolderPath
         << "\" PDFTitle=\"" << s.PDFTitle << "\" PDFAuthor=\"" << s.PDFAuthor << "\" PDFSubject=\""
         << s.PDFSubject << "\" PDFKeywords=\"" << s.PDFKeywords
         << "\" PropertiesAlways=" << s.PropertiesAlways << " UserPassword=\"" << s.UserPassword
         << "\" OwnerPassword=\"" << s.OwnerPassword << "\" UserPasswordUser=" << s.UserPasswordUser
         << " UserPasswordOwner=" << s.UserPasswordOwner
         << " PermissionsPrint=" << s.PermissionsPrint
         << " PermissionsHighPrint=" << s.PermissionsHighPrint
         << " PermissionsEdit=" << s.PermissionsEdit << " PermissionsCopy=" << s.PermissionsCopy
         << " PermissionsEditNotes=" << s.PermissionsEditNotes
         << " PermissionsFillAndSign=" << s.PermissionsFillAndSign
         << " PermissionsAccessible=" << s.PermissionsAccessible
         << " PermissionsDocAssembly=" << s.PermissionsDocAssembly
         << " PermissionsAlways=" << s.PermissionsAlways
         << " PDFCompatibility=" << s.PDFCompatibility
         << " ParallelConversion=" << s.ParallelConversion << "}";
}
