// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"

enum class SecurityVariant { Plain, OpenPassword, OwnerAndPermissions };

// Plain when neither password box is ticked, OpenPassword for the open
// password alone, OwnerAndPermissions for every other combination.
SecurityVariant ChooseSecurityVariant(const ConversionSettings& settings);
