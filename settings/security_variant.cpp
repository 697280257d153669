// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings/security_variant.h"

#include "settings/settings_keys.h"

// Both flags are read through their keys' stray reading, so a damaged value such as 7 counts as
// ticked, and the owner password decides when both are.
SecurityVariant ChooseSecurityVariant(const ConversionSettings& settings) {
    const bool open = CountsAsChecked(settings, &ConversionSettings::useOpenPassword);
    const bool owner = CountsAsChecked(settings, &ConversionSettings::useOwnerPassword);
    if (!open && !owner) return SecurityVariant::Plain;
    if (open && !owner) return SecurityVariant::OpenPassword;
    return SecurityVariant::OwnerAndPermissions;
}
