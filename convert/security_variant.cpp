// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/security_variant.h"

// Only the exact pairs 0/0 and 1/0 are picked out; every other combination, including both
// passwords at once or a value beyond 1, falls through to OwnerAndPermissions.
SecurityVariant ChooseSecurityVariant(const ConversionSettings& settings) {
    if (settings.UserPasswordUser == 0 && settings.UserPasswordOwner == 0)
        return SecurityVariant::Plain;
    if (settings.UserPasswordUser == 1 && settings.UserPasswordOwner == 0)
        return SecurityVariant::OpenPassword;
    return SecurityVariant::OwnerAndPermissions;
}
