// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings/security_choice.h"

#include <algorithm>

// Works out what the stored settings mean for the written PDF. Stored indexes pass through
// ListIndex before they select a method or a level, and the other functions build on those two
// choices. The method's list position is cast straight to the enum, so kEncryptionMethods and
// EncryptionMethod must keep the same order.
EncryptionMethod ChosenEncryptionMethod(const ConversionSettings& settings) {
    return static_cast<EncryptionMethod>(
        ListIndex(kEncryptionMethods.size(), settings.encryptionMethod));
}

const CompatibilityChoice& ChosenCompatibility(const ConversionSettings& settings) {
    return kCompatibilityLevels[ListIndex(kCompatibilityLevels.size(), settings.compatibility)];
}

std::string WrittenVersion(const ConversionSettings& settings, SecurityVariant variant) {
    const std::string level = ChosenCompatibility(settings).level;
    if (variant == SecurityVariant::Plain) return level;
    // The levels' texts compare as their numbers do.
    if (EncryptsAfterGhostscript(variant, settings)) return std::max<std::string>(level, "1.7");
    // "1.3" rises to "1.4", "1.5" stays and "2.0" falls to "1.7"; the AES-256 case above has no
    // upper bound, so "2.0" stays there.
    return std::clamp<std::string>(level, "1.4", "1.7");
}

bool EncryptsAfterGhostscript(SecurityVariant variant, const ConversionSettings& settings) {
    return variant != SecurityVariant::Plain &&
           ChosenEncryptionMethod(settings) == EncryptionMethod::Aes256;
}

bool ArchiveWithPasswords(SecurityVariant variant, const ConversionSettings& settings) {
    return variant != SecurityVariant::Plain && ChosenCompatibility(settings).archive;
}
