// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/ghostscript_install.h"
#include "settings/conversion_settings.h"
#include "settings/security_choice.h"
#include "settings/security_variant.h"

// The PDF version Ghostscript writes: WrittenVersion, but never above 1.7.
std::string CompatibilityLevel(const ConversionSettings& settings, SecurityVariant variant);

// Ghostscript's PDFSETTINGS preset for an Output Optimization index.
std::string PresetName(int32_t outputParam);

// Ghostscript treats "%" in an output file name as a page-number format;
// a literal "%" has to be doubled.
std::string EscapeOutputFileName(const std::string& path);

// The whole argument vector of one run: 15 entries, 4 or 5 more for RC4
// (AES-256 is the post-pass's), 4 more for PDF/A.
std::vector<std::string> BuildGhostscriptArguments(SecurityVariant variant,
                                                   const ConversionSettings& settings,
                                                   const GhostscriptFolders& folders,
                                                   const std::string& outputPath,
                                                   const std::string& pdfmarkPath);
