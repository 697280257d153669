// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/dialog_pdf_properties.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "convert/settings_keys.h"
#include "ui/qt/dialog_flags.h"

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CDialogPDFProperties::CDialogPDFProperties(ConversionSettings& settings, QWidget* parent)
    : QDialog(parent, kSubDialogFlags),
      m_settings(settings),
      m_view(*this, PropertiesDialogTemplate()) {
    auto* always = m_view.Control<QCheckBox>(ctl::kAlwaysProperties);
    always->setChecked(CountsAsChecked(m_settings, &ConversionSettings::PropertiesAlways));
    const PropertiesForm form = PropertiesFormFromSettings(m_settings);
    m_view.Control<QLineEdit>(ctl::kEdit1)->setText(FromUtf8(form.title));
    m_view.Control<QLineEdit>(ctl::kEdit2)->setText(FromUtf8(form.author));
    m_view.Control<QLineEdit>(ctl::kEdit3)->setText(FromUtf8(form.subject));
    m_view.Control<QLineEdit>(ctl::kEdit4)->setText(FromUtf8(form.keywords));

    connect(always, &QCheckBox::clicked, this,
            [this](bool checked) { StorePropertiesAlways(m_settings, checked); });
    connect(m_view.Control<QPushButton>(ctl::kClearAll), &QPushButton::clicked, this,
            &CDialogPDFProperties::ClearAll);
}

PropertiesForm CDialogPDFProperties::Form() const {
    return {m_view.Control<QLineEdit>(ctl::kEdit1)->text().toStdString(),
            m_view.Control<QLineEdit>(ctl::kEdit2)->text().toStdString(),
            m_view.Control<QLineEdit>(ctl::kEdit3)->text().toStdString(),
            m_view.Control<QLineEdit>(ctl::kEdit4)->text().toStdString()};
}

void CDialogPDFProperties::ClearAll() {
    for (const int id : {ctl::kEdit1, ctl::kEdit2, ctl::kEdit3, ctl::kEdit4}) {
        m_view.Control<QLineEdit>(id)->clear();
    }
}

void CDialogPDFProperties::accept() {
    ApplyPropertiesOk(m_settings, Form());
    QDialog::accept();
}
