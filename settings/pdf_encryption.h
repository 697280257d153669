// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/conversion_settings.h"
#include "settings/security_variant.h"

// What the encrypted PDF carries, whichever program encrypts it.
struct PdfEncryption {
    std::string userPassword;   // empty: the PDF opens without a password
    std::string ownerPassword;  // lifts the restrictions
    // The PDF permission bits granted; nothing grants every right.
    std::optional<int32_t> permissions;
};

// The PDF permission bits the eight boxes allow, in signed decimal form.
int32_t ComputePermissions(const ConversionSettings& settings);

// The passwords and rights of `variant`; nothing for SecurityVariant::Plain.
// With only the open password, it serves as the owner's too.
std::optional<PdfEncryption> EncryptionFor(SecurityVariant variant,
                                           const ConversionSettings& settings);
