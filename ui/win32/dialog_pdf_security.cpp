// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/dialog_pdf_security.h"

CDialogPDFSecurity::CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services)
    : CDialog(SecurityDialogTemplate()), m_settings(settings), m_services(services) {
    OnCommand(ctl::kOpenRequired, [this] {
        StoreOpenPasswordRequired(m_settings, IsChecked(ctl::kOpenRequired));
        ApplyEnabling();
    });
    OnCommand(ctl::kOwnerRequired, [this] {
        StoreOwnerPasswordRequired(m_settings, IsChecked(ctl::kOwnerRequired));
        ApplyEnabling();
    });
    OnCommand(ctl::kAlwaysSecurity,
              [this] { StorePermissionsAlways(m_settings, IsChecked(ctl::kAlwaysSecurity)); });
    OnNotification(ctl::kEdit2, EN_KILLFOCUS, [this] { WarnOnLeaving(OpenRepeatWarning); });
    OnNotification(ctl::kEdit4, EN_KILLFOCUS, [this] { WarnOnLeaving(OwnerRepeatWarning); });
}

void CDialogPDFSecurity::OnInitDialog() {
    ShowForm(SecurityFormFromSettings(m_settings));
    ApplyEnabling();
}

void CDialogPDFSecurity::ShowForm(const SecurityForm& form) {
    SetChecked(ctl::kAlwaysSecurity, form.always);
    SetText(ctl::kEdit1, form.openPassword);
    SetText(ctl::kEdit2, form.openPasswordRepeat);
    SetText(ctl::kEdit3, form.ownerPassword);
    SetText(ctl::kEdit4, form.ownerPasswordRepeat);
    SetChecked(ctl::kOpenRequired, form.openPasswordRequired);
    SetChecked(ctl::kOwnerRequired, form.ownerPasswordRequired);
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        SetChecked(kPermissions[i].controlId, form.permissions[i]);
}

SecurityForm CDialogPDFSecurity::Form() const {
    SecurityForm form;
    form.openPasswordRequired = IsChecked(ctl::kOpenRequired);
    form.ownerPasswordRequired = IsChecked(ctl::kOwnerRequired);
    form.always = IsChecked(ctl::kAlwaysSecurity);
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        form.permissions[i] = IsChecked(kPermissions[i].controlId);
    form.openPassword = Text(ctl::kEdit1);
    form.openPasswordRepeat = Text(ctl::kEdit2);
    form.ownerPassword = Text(ctl::kEdit3);
    form.ownerPasswordRepeat = Text(ctl::kEdit4);
    return form;
}

void CDialogPDFSecurity::ApplyEnabling() {
    const SecurityEnabling enabling = SecurityEnablingOf(m_settings);
    Enable(ctl::kEdit1, enabling.openPasswordEdits);
    Enable(ctl::kEdit2, enabling.openPasswordEdits);
    Enable(ctl::kEdit3, enabling.ownerControls);
    Enable(ctl::kEdit4, enabling.ownerControls);
    for (const Permission& permission : kPermissions)
        Enable(permission.controlId, enabling.ownerControls);
}

void CDialogPDFSecurity::WarnOnLeaving(std::optional<std::string> (*warning)(const SecurityForm&)) {
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(Window(), focus)) return;
    if (const auto text = warning(Form())) m_services.ShowError(*text);
}

void CDialogPDFSecurity::OnOK() {
    if (const auto error = ApplySecurityOk(m_settings, Form())) {
        m_services.ShowError(*error);
        return;
    }
    EndDialog(IDOK);
}

void CDialogPDFSecurity::OnCancel() {
    ApplySecurityCancel(m_settings);
    EndDialog(IDCANCEL);
}
