// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>

#include "convert/conversion_settings.h"
#include "ui/properties_rules.h"
#include "ui/qt/template_view.h"

// Edits the four document-information texts in the settings record; its
// box stores "Always use these settings" at each click.
class CDialogPDFProperties : public QDialog {
    Q_OBJECT

public:
    explicit CDialogPDFProperties(ConversionSettings& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    PropertiesForm Form() const;
    void ClearAll();

    ConversionSettings& m_settings;
    TemplateView m_view;
};
