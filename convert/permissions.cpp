// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/permissions.h"

// "Allow printing in low resolution" takes the high-resolution bit away, so
// ticking it does not grant its bit although it sits among the enhanced permissions.
const std::array<Permission, kPermissionCount> kPermissions = {{
    {"PermissionsPrint", &ConversionSettings::PermissionsPrint, 0, PermissionGroup::Disallow, 4,
     false},
    {"PermissionsHighPrint", &ConversionSettings::PermissionsHighPrint, 0,
     PermissionGroup::Enhanced, 2048, false},
    {"PermissionsEdit", &ConversionSettings::PermissionsEdit, 0, PermissionGroup::Disallow, 8,
     false},
    {"PermissionsCopy", &ConversionSettings::PermissionsCopy, 1, PermissionGroup::Disallow, 16,
     false},
    {"PermissionsEditNotes", &ConversionSettings::PermissionsEditNotes, 0,
     PermissionGroup::Disallow, 32, false},
    {"PermissionsFillAndSign", &ConversionSettings::PermissionsFillAndSign, 0,
     PermissionGroup::Enhanced, 256, true},
    {"PermissionsAccessible", &ConversionSettings::PermissionsAccessible, 0,
     PermissionGroup::Enhanced, 512, true},
    {"PermissionsDocAssembly", &ConversionSettings::PermissionsDocAssembly, 0,
     PermissionGroup::Enhanced, 1024, true},
}};

const char* PermissionGroupSummary(PermissionGroup group) {
    return group == PermissionGroup::Disallow ? "Disallow User Set; " : "Allow User Set; ";
}
