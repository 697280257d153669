// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings/permissions.h"

// "Allow printing in low resolution" takes the high-resolution bit away, so
// ticking it does not grant its bit although it sits among the enhanced permissions.
const std::array<Permission, kPermissionCount> kPermissions = {{
    {"PermissionsPrint", &ConversionSettings::disallowPrint, 0, PermissionGroup::Disallow,
     pdf_bit::kPrint, false},
    {"PermissionsHighPrint", &ConversionSettings::allowLowResolutionPrint, 0,
     PermissionGroup::Enhanced, pdf_bit::kPrintHighResolution, false},
    {"PermissionsEdit", &ConversionSettings::disallowModify, 0, PermissionGroup::Disallow,
     pdf_bit::kModify, false},
    {"PermissionsCopy", &ConversionSettings::disallowCopy, 1, PermissionGroup::Disallow,
     pdf_bit::kCopy, false},
    {"PermissionsEditNotes", &ConversionSettings::disallowComments, 0, PermissionGroup::Disallow,
     pdf_bit::kAnnotate, false},
    {"PermissionsFillAndSign", &ConversionSettings::allowFormFilling, 0, PermissionGroup::Enhanced,
     pdf_bit::kFillForms, true},
    {"PermissionsAccessible", &ConversionSettings::allowScreenReaders, 0, PermissionGroup::Enhanced,
     pdf_bit::kAccessibility, true},
    {"PermissionsDocAssembly", &ConversionSettings::allowAssembly, 0, PermissionGroup::Enhanced,
     pdf_bit::kAssemble, true},
}};

const char* PermissionGroupSummary(PermissionGroup group) {
    return group == PermissionGroup::Disallow ? "Disallow User Set; " : "Allow User Set; ";
}
