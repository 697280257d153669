// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/properties_presenter.h"

#include "settings/settings_keys.h"
#include "ui/dialog_templates.h"

namespace {

// Carries the document texts between the settings record and the dialog's edits. Show fills the
// edits, Clear All blanks them on screen only, and OnOk reads them back, so the stored texts stay
// as they were until OK. The check box takes a shorter way and is stored as soon as it is clicked.
constexpr int kEdits[] = {ctl::kTitle, ctl::kAuthor, ctl::kSubject, ctl::kKeywords};

}  // namespace

PropertiesPresenter::PropertiesPresenter(ConversionSettings& settings, DialogView& view)
    : m_settings(settings), m_view(view) {}

void PropertiesPresenter::Show() {
    m_view.SetChecked(ctl::kAlwaysProperties,
                      CountsAsChecked(m_settings, &ConversionSettings::keepProperties));
    const PropertiesForm form = PropertiesFormFromSettings(m_settings);
    m_view.SetText(ctl::kTitle, form.title);
    m_view.SetText(ctl::kAuthor, form.author);
    m_view.SetText(ctl::kSubject, form.subject);
    m_view.SetText(ctl::kKeywords, form.keywords);
}

void PropertiesPresenter::OnClicked(int id) {
    if (id == ctl::kAlwaysProperties) StorePropertiesAlways(m_settings, m_view.IsChecked(id));
    if (id == ctl::kClearAll) {
        for (const int edit : kEdits) m_view.SetText(edit, "");
    }
}

PropertiesForm PropertiesPresenter::Form() const {
    // The values fill PropertiesForm by position, so their order must match its fields.
    return {m_view.Text(ctl::kTitle), m_view.Text(ctl::kAuthor), m_view.Text(ctl::kSubject),
            m_view.Text(ctl::kKeywords)};
}

bool PropertiesPresenter::OnOk() {
    ApplyPropertiesOk(m_settings, Form());
    return true;
}
