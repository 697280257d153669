// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/dialog_pdf_properties.h"

#include "convert/settings_keys.h"

namespace {

constexpr int kEdits[] = {ctl::kEdit1, ctl::kEdit2, ctl::kEdit3, ctl::kEdit4};

}  // namespace

CDialogPDFProperties::CDialogPDFProperties(ConversionSettings& settings)
    : CDialog(PropertiesDialogTemplate()), m_settings(settings) {
    OnCommand(ctl::kClearAll, [this] { ClearAll(); });
    OnCommand(ctl::kAlwaysProperties,
              [this] { StorePropertiesAlways(m_settings, IsChecked(ctl::kAlwaysProperties)); });
}

void CDialogPDFProperties::OnInitDialog() {
    SetChecked(ctl::kAlwaysProperties,
               CountsAsChecked(m_settings, &ConversionSettings::PropertiesAlways));
    const PropertiesForm form = PropertiesFormFromSettings(m_settings);
    SetText(ctl::kEdit1, form.title);
    SetText(ctl::kEdit2, form.author);
    SetText(ctl::kEdit3, form.subject);
    SetText(ctl::kEdit4, form.keywords);
}

PropertiesForm CDialogPDFProperties::Form() const {
    return {Text(ctl::kEdit1), Text(ctl::kEdit2), Text(ctl::kEdit3), Text(ctl::kEdit4)};
}

void CDialogPDFProperties::ClearAll() {
    for (const int id : kEdits) SetText(id, "");
}

void CDialogPDFProperties::OnOK() {
    ApplyPropertiesOk(m_settings, Form());
    EndDialog(IDOK);
}
