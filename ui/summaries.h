// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "settings/conversion_settings.h"

// Names the document-information fields that are set ("Title; Author;"),
// never their values; empty when none is set.
std::string BuildPropertiesSummary(const ConversionSettings& settings);

// Names the protections in force; permissions only with the owner password.
std::string BuildSecuritySummary(const ConversionSettings& settings);

// The description shown under the Output Optimization list; an index
// outside the list gets the description of "Default".
std::string OptimizationDescription(int index);
