// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "convert/conversion_settings.h"
#include "ui/properties_rules.h"
#include "ui/win32/modal_dialog.h"

// Document Properties (template 130): edits the four texts of `settings`
// in place on OK; its box acts at once.
class CDialogPDFProperties : public CDialog {
public:
    explicit CDialogPDFProperties(ConversionSettings& settings);

private:
    void OnInitDialog() override;
    void OnOK() override;
    void ClearAll();
    PropertiesForm Form() const;

    ConversionSettings& m_settings;
};
