// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/properties_rules.h"

#include "ui/trim_white_space.h"

// Copies the document texts from the settings record into a form and, trimmed, back again. The
// form is filled by position, so the order here must match its fields. The box is stored
// separately, as 1 or 0.
PropertiesForm PropertiesFormFromSettings(const ConversionSettings& settings) {
    return {settings.title, settings.author, settings.subject, settings.keywords};
}

void StorePropertiesAlways(ConversionSettings& settings, bool checked) {
    settings.keepProperties = checked ? 1 : 0;
}

void ApplyPropertiesOk(ConversionSettings& settings, const PropertiesForm& form) {
    settings.title = TrimWhiteSpace(form.title);
    settings.author = TrimWhiteSpace(form.author);
    settings.subject = TrimWhiteSpace(form.subject);
    settings.keywords = TrimWhiteSpace(form.keywords);
}
