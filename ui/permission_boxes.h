// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>

#include "settings/permissions.h"
#include "ui/dialog_templates.h"

// The check box of each permission in the PDF Security dialog, in the order
// of kPermissions.
inline constexpr std::array<int, kPermissionCount> kPermissionBoxes = {
    ctl::kDisallowPrint,      ctl::kAllowLowResolutionPrint, ctl::kDisallowModify,
    ctl::kDisallowCopy,       ctl::kDisallowComments,        ctl::kAllowFormFilling,
    ctl::kAllowScreenReaders, ctl::kAllowAssembly,
};
