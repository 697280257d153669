// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings/pdf_encryption.h"

#include "settings/permissions.h"
#include "settings/settings_keys.h"

// Translates the security settings into the passwords and permission bits of an encrypted PDF.
// ComputePermissions adds the bit of each box whose state grants the right: with no box ticked
// that is 4 + 8 + 16 + 32 + 2048 = 2108. EncryptionFor includes this sum only for the variant with
// an owner password.
int32_t ComputePermissions(const ConversionSettings& s) {
    int32_t value = 0;
    for (const Permission& permission : kPermissions)
        if (CountsAsChecked(s, permission.field) == permission.tickGrants)
            value += permission.pdfBit;
    return value;
}

std::optional<PdfEncryption> EncryptionFor(SecurityVariant variant, const ConversionSettings& s) {
    if (variant == SecurityVariant::OpenPassword)
        return PdfEncryption{s.openPassword, s.openPassword, std::nullopt};
    if (variant == SecurityVariant::OwnerAndPermissions)
        return PdfEncryption{
            // The stored open password may outlast its tick, so the box decides whether it is
            // used.
            CountsAsChecked(s, &ConversionSettings::useOpenPassword) ? s.openPassword : "",
            s.ownerPassword, ComputePermissions(s)};
    return std::nullopt;
}
