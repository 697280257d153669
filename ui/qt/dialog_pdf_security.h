// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>

#include "convert/conversion_settings.h"
#include "ui/qt/template_view.h"
#include "ui/security_rules.h"

class DialogServices;

// Edits the open and owner passwords and the permissions in the settings
// record; its three upper-level boxes act at once when clicked.
class CDialogPDFSecurity : public QDialog {
    Q_OBJECT

public:
    CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services,
                       QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SecurityForm Form() const;
    void ShowForm(const SecurityForm& form);
    void ApplyEnabling();

    ConversionSettings& m_settings;
    DialogServices& m_services;
    TemplateView m_view;
};
