// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "settings/conversion_settings.h"

// The two groups of boxes in the PDF Security dialog.
enum class PermissionGroup {
    Disallow,  // under "Disallow User to:"
    Enhanced,  // under "Enhanced Permissions"
};

// The PDF permission bits the eight boxes govern.
namespace pdf_bit {
inline constexpr int32_t kPrint = 4;
inline constexpr int32_t kModify = 8;
inline constexpr int32_t kCopy = 16;
inline constexpr int32_t kAnnotate = 32;
inline constexpr int32_t kFillForms = 256;
inline constexpr int32_t kAccessibility = 512;
inline constexpr int32_t kAssemble = 1024;
inline constexpr int32_t kPrintHighResolution = 2048;
}  // namespace pdf_bit

// One permission of the PDF: its key and field, its group and the PDF
// permission bit it governs.
struct Permission {
    const char* key;  // the Settings.ini key; the field has a plain name of its own
    int32_t ConversionSettings::*field;
    int32_t defaultValue;  // what a run starts with when the group is not kept
    PermissionGroup group;
    int32_t pdfBit;
    // Whether ticking the box grants the bit; a box that is not so takes the
    // right away when ticked.
    bool tickGrants;
};

inline constexpr std::size_t kPermissionCount = 8;

// The eight permissions in the order Settings.ini lists them.
extern const std::array<Permission, kPermissionCount> kPermissions;

// The security summary's words for a group with at least one box ticked.
const char* PermissionGroupSummary(PermissionGroup group);
