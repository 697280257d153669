// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <ostream>

#include "settings/conversion_settings.h"

// Lets test failures show the record field by field.
void PrintTo(const ConversionSettings& settings, std::ostream* out);
