// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/dialog_presenter.h"
#include "ui/dialog_services.h"
#include "ui/dialog_view.h"
#include "ui/security_rules.h"

// PDF Security (template 131): the open and owner passwords and the eight
// permissions of the settings record. The two password boxes and "Always
// use these settings" act at once when clicked; OK checks the passwords and
// keeps the dialog open on the first failure.
class SecurityPresenter : public DialogPresenter {
public:
    SecurityPresenter(ConversionSettings& settings, DialogServices& services, DialogView& view);

    void Show() override;
    void OnClicked(int id) override;
    void OnSelected(int id) override;
    void OnFocusLeft(int id) override;
    bool OnOk() override;
    void OnCancel() override;

private:
    SecurityForm Form() const;
    void ShowForm(const SecurityForm& form);
    void ApplyEnabling();

    ConversionSettings& m_settings;
    DialogServices& m_services;
    DialogView& m_view;
};
