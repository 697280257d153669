// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/security_presenter.h"

#include "ui/dialog_templates.h"
#include "ui/permission_boxes.h"

// Moves the values of the password and permission dialog between the view's controls and the
// settings record, and leaves the decisions to the rule functions. Show fills the controls first
// and enables them second. The two password boxes, the always box and the encryption list reach
// the settings as soon as they change, while passwords and permissions wait for OnOk. Settings,
// services and view are held by reference and must outlive the presenter.
SecurityPresenter::SecurityPresenter(ConversionSettings& settings, DialogServices& services,
                                     DialogView& view)
    : m_settings(settings), m_services(services), m_view(view) {}

void SecurityPresenter::Show() {
    ShowForm(SecurityFormFromSettings(m_settings));
    ApplyEnabling();
}

void SecurityPresenter::ShowForm(const SecurityForm& form) {
    m_view.SetChecked(ctl::kAlwaysSecurity, form.always);
    m_view.SetText(ctl::kOpenPassword, form.openPassword);
    m_view.SetText(ctl::kOpenPasswordRepeat, form.openPasswordRepeat);
    m_view.SetText(ctl::kOwnerPassword, form.ownerPassword);
    m_view.SetText(ctl::kOwnerPasswordRepeat, form.ownerPasswordRepeat);
    m_view.SetChecked(ctl::kOpenRequired, form.openPasswordRequired);
    m_view.SetChecked(ctl::kOwnerRequired, form.ownerPasswordRequired);
    m_view.Select(ctl::kEncryptionMethod, form.encryptionMethod);
    // Box i must stand for permission i of the form; if the two orders differed, a tick would end
    // up in another permission's field.
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        m_view.SetChecked(kPermissionBoxes[i], form.permissions[i]);
}

// Reads the controls afresh on each call, disabled ones included, and writes nothing to the
// settings.
SecurityForm SecurityPresenter::Form() const {
    SecurityForm form;
    form.openPasswordRequired = m_view.IsChecked(ctl::kOpenRequired);
    form.ownerPasswordRequired = m_view.IsChecked(ctl::kOwnerRequired);
    form.always = m_view.IsChecked(ctl::kAlwaysSecurity);
    form.encryptionMethod = m_view.Selection(ctl::kEncryptionMethod);
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        form.permissions[i] = m_view.IsChecked(kPermissionBoxes[i]);
    form.openPassword = m_view.Text(ctl::kOpenPassword);
    form.openPasswordRepeat = m_view.Text(ctl::kOpenPasswordRepeat);
    form.ownerPassword = m_view.Text(ctl::kOwnerPassword);
    form.ownerPasswordRepeat = m_view.Text(ctl::kOwnerPasswordRepeat);
    return form;
}

void SecurityPresenter::ApplyEnabling() {
    // The enabling is worked out from the settings, not from the boxes on screen, so a click has
    // to be stored before this runs.
    const SecurityEnabling enabling = SecurityEnablingOf(m_settings);
    m_view.Enable(ctl::kOpenPassword, enabling.openPasswordEdits);
    m_view.Enable(ctl::kOpenPasswordRepeat, enabling.openPasswordEdits);
    m_view.Enable(ctl::kOwnerPassword, enabling.ownerControls);
    m_view.Enable(ctl::kOwnerPasswordRepeat, enabling.ownerControls);
    for (const int box : kPermissionBoxes) m_view.Enable(box, enabling.ownerControls);
    // Either password needs a method: with only the owner box ticked, the list is enabled while
    // the open password edits stay disabled.
    m_view.Enable(ctl::kEncryptionMethod, enabling.openPasswordEdits || enabling.ownerControls);
}

void SecurityPresenter::OnSelected(int id) {
    if (id == ctl::kEncryptionMethod) StoreEncryptionMethod(m_settings, m_view.Selection(id));
}

void SecurityPresenter::OnClicked(int id) {
    switch (id) {
        case ctl::kOpenRequired:
            StoreOpenPasswordRequired(m_settings, m_view.IsChecked(id));
            ApplyEnabling();
            break;
        case ctl::kOwnerRequired:
            StoreOwnerPasswordRequired(m_settings, m_view.IsChecked(id));
            ApplyEnabling();
            break;
        case ctl::kAlwaysSecurity:
            // No control's enabling depends on this box, so storing it is enough.
            StorePermissionsAlways(m_settings, m_view.IsChecked(id));
            break;
        default:
            break;
    }
}

// Only warns: nothing is stored and the focus is not moved back. OnOk compares the texts again, so
// ignoring the warning does not let a mismatch through.
void SecurityPresenter::OnFocusLeft(int id) {
    std::optional<std::string> warning;
    if (id == ctl::kOpenPasswordRepeat) warning = OpenRepeatWarning(Form());
    if (id == ctl::kOwnerPasswordRepeat) warning = OwnerRepeatWarning(Form());
    if (warning) m_services.ShowError(*warning);
}

bool SecurityPresenter::OnOk() {
    const auto error = ApplySecurityOk(m_settings, Form());
    if (error) m_services.ShowError(*error);
    return !error;
}

// Choices stored by earlier clicks are not rolled back here; only a password flag that has no
// password behind it is changed.
void SecurityPresenter::OnCancel() {
    ApplySecurityCancel(m_settings);
}
