// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "settings/conversion_settings.h"

// The four edits of the Document Properties dialog.
struct PropertiesForm {
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
};

PropertiesForm PropertiesFormFromSettings(const ConversionSettings& settings);

// The box acts at once on each click.
void StorePropertiesAlways(ConversionSettings& settings, bool checked);

// OK: the four texts, trimmed of white space at both ends, replace the
// stored ones. The box is not read again.
void ApplyPropertiesOk(ConversionSettings& settings, const PropertiesForm& form);
