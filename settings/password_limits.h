// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "settings/conversion_settings.h"
#include "settings/security_variant.h"
#include "settings/setting_lists.h"

// The longest password, in UTF-8 bytes, that every reader opens the PDF
// with. Debian 12's poppler (Evince, Okular, pdftotext) compares only the
// first 32 bytes of an AES-256 password, where MuPDF, Ghostscript, qpdf and
// pdf.js compare 127; RC4 itself uses only 32.
inline constexpr std::size_t kLongestPassword = 32;

// Which of the two passwords a message speaks of.
enum class PasswordRole { Open, Owner };

// Why a PDF encrypted with `password` by `method` would not open with that
// password, as typed, in every reader; nothing when it opens everywhere.
std::optional<std::string> PasswordRefusal(PasswordRole role, EncryptionMethod method,
                                           const std::string& password);

// The first such reason among the passwords `variant` encrypts with.
std::optional<std::string> PasswordsRefusal(SecurityVariant variant,
                                            const ConversionSettings& settings);
