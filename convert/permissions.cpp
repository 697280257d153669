// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/permissions.h"

// "Allow printing in low resolution" takes the high-resolution bit away, so
// it grants its bit at 0 although it sits among the enhanced permissions.
const std::array<Permission, kPermissionCount> kPermissions = {{
    {"PermissionsPrint", &ConversionSettings::PermissionsPrint, 0, 1029, PermissionGroup::Disallow,
     4, 0},
    {"PermissionsHighPrint", &ConversionSettings::PermissionsHighPrint, 0, 1033,
     PermissionGroup::Enhanced, 2048, 0},
    {"PermissionsEdit", &ConversionSettings::PermissionsEdit, 0, 1031, PermissionGroup::Disallow, 8,
     0},
    {"PermissionsCopy", &ConversionSettings::PermissionsCopy, 1, 1030, PermissionGroup::Disallow,
     16, 0},
    {"PermissionsEditNotes", &ConversionSettings::PermissionsEditNotes, 0, 1032,
     PermissionGroup::Disallow, 32, 0},
    {"PermissionsFillAndSign", &ConversionSettings::PermissionsFillAndSign, 0, 1034,
     PermissionGroup::Enhanced, 256, 1},
    {"PermissionsAccessible", &ConversionSettings::PermissionsAccessible, 0, 1035,
     PermissionGroup::Enhanced, 512, 1},
    {"PermissionsDocAssembly", &ConversionSettings::PermissionsDocAssembly, 0, 1036,
     PermissionGroup::Enhanced, 1024, 1},
}};

const char* PermissionGroupSummary(PermissionGroup group) {
    return group == PermissionGroup::Disallow ? "Disallow User Set; " : "Allow User Set; ";
}
