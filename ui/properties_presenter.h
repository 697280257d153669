// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/dialog_presenter.h"
#include "ui/dialog_view.h"
#include "ui/properties_rules.h"

// Document Properties (template 130): the four texts of the settings
// record, replaced on OK; its box acts at once, Clear All empties the edits.
class PropertiesPresenter : public DialogPresenter {
public:
    PropertiesPresenter(ConversionSettings& settings, DialogView& view);

    void Show() override;
    void OnClicked(int id) override;
    bool OnOk() override;

private:
    PropertiesForm Form() const;

    ConversionSettings& m_settings;
    DialogView& m_view;
};
