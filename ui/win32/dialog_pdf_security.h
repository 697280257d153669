// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "convert/conversion_settings.h"
#include "ui/dialog_services.h"
#include "ui/security_rules.h"
#include "ui/win32/modal_dialog.h"

// PDF Security (template 131): passwords, their two boxes and the eight
// permissions of `settings`; the boxes act at once, OK checks the passwords.
class CDialogPDFSecurity : public CDialog {
public:
    CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services);

private:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void ShowForm(const SecurityForm& form);
    SecurityForm Form() const;
    void ApplyEnabling();
    // Leaving a repeat field for another control of the dialog (not for a
    // message box or another program) warns when the two texts differ.
    void WarnOnLeaving(std::optional<std::string> (*warning)(const SecurityForm&));

    ConversionSettings& m_settings;
    DialogServices& m_services;
};
