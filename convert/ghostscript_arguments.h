// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_settings.h"
#include "convert/security_variant.h"
#include "platform/ghostscript_install.h"

// The level of kCompatibilityLevels. Encryption with 128-bit keys needs 1.4, so the two
// encrypted variants never go below it.
std::string CompatibilityLevel(int32_t pdfCompatibility, SecurityVariant variant);

// Ghostscript's PDFSETTINGS preset for an Output Optimization index.
std::string PresetName(int32_t outputParam);

// The PDF permission bits the eight boxes allow, in signed decimal form.
int32_t ComputePermissions(const ConversionSettings& settings);

// Ghostscript treats "%" in an output file name as a page-number format;
// a literal "%" has to be doubled.
std::string EscapeOutputFileName(const std::string& path);

// The whole argument vector of one run: 15, 19 or 20 entries.
std::vector<std::string> BuildGhostscriptArguments(SecurityVariant variant,
                                                   const ConversionSettings& settings,
                                                   const GhostscriptFolders& folders,
                                                   const std::string& outputPath,
                                                   const std::string& pdfmarkPath);
