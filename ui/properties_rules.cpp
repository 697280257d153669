// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/properties_rules.h"

#include "ui/trim_white_space.h"

PropertiesForm PropertiesFormFromSettings(const ConversionSettings& settings) {
    return {settings.PDFTitle, settings.PDFAuthor, settings.PDFSubject, settings.PDFKeywords};
}

void StorePropertiesAlways(ConversionSettings& settings, bool checked) {
    settings.PropertiesAlways = checked ? 1 : 0;
}

void ApplyPropertiesOk(ConversionSettings& settings, const PropertiesForm& form) {
    settings.PDFTitle = TrimWhiteSpace(form.title);
    settings.PDFAuthor = TrimWhiteSpace(form.author);
    settings.PDFSubject = TrimWhiteSpace(form.subject);
    settings.PDFKeywords = TrimWhiteSpace(form.keywords);
}
