// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "settings/conversion_settings.h"
#include "settings/security_variant.h"
#include "settings/setting_lists.h"

// What the settings choose for the written PDF: its encryption method, its
// compatibility level and version, and which program encrypts it.

// The stored method, or AES-256 when the stored index names none.
EncryptionMethod ChosenEncryptionMethod(const ConversionSettings& settings);

// The chosen level's table entry, or the first one when the index names none.
const CompatibilityChoice& ChosenCompatibility(const ConversionSettings& settings);

// The PDF version of the written file: the chosen level's, raised to the
// least an encrypted file needs (1.4 for RC4, 1.7 for AES-256) and, for
// RC4, which PDF 2.0 no longer knows, never above 1.7.
std::string WrittenVersion(const ConversionSettings& settings, SecurityVariant variant);

// Whether the PDF gets its encryption from the post-pass (AES-256) rather
// than from Ghostscript (RC4), which cannot write anything newer.
bool EncryptsAfterGhostscript(SecurityVariant variant, const ConversionSettings& settings);

// PDF/A forbids encryption, so the archive level and a password never go
// together: what the user is told when both are chosen.
inline constexpr const char* kArchiveForbidsPasswords =
    "A PDF/A file cannot be encrypted. Remove the passwords in PDF Security, or choose another "
    "PDF Compatibility level.";
bool ArchiveWithPasswords(SecurityVariant variant, const ConversionSettings& settings);
