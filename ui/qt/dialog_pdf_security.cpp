// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/dialog_pdf_security.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>

#include "ui/dialog_services.h"
#include "ui/qt/dialog_flags.h"

namespace {

// A focus change within the dialog, not the window losing activation to a
// message box or another program.
bool IsFocusMoveWithinDialog(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

CDialogPDFSecurity::CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services,
                                       QWidget* parent)
    : QDialog(parent, kSubDialogFlags),
      m_settings(settings),
      m_services(services),
      m_view(*this, SecurityDialogTemplate()) {
    ShowForm(SecurityFormFromSettings(m_settings));
    ApplyEnabling();

    connect(m_view.Control<QCheckBox>(ctl::kOpenRequired), &QCheckBox::clicked, this,
            [this](bool checked) {
                StoreOpenPasswordRequired(m_settings, checked);
                ApplyEnabling();
            });
    connect(m_view.Control<QCheckBox>(ctl::kOwnerRequired), &QCheckBox::clicked, this,
            [this](bool checked) {
                StoreOwnerPasswordRequired(m_settings, checked);
                ApplyEnabling();
            });
    connect(m_view.Control<QCheckBox>(ctl::kAlwaysSecurity), &QCheckBox::clicked, this,
            [this](bool checked) { StorePermissionsAlways(m_settings, checked); });
    m_view.Control<QLineEdit>(ctl::kEdit2)->installEventFilter(this);
    m_view.Control<QLineEdit>(ctl::kEdit4)->installEventFilter(this);
}

void CDialogPDFSecurity::ShowForm(const SecurityForm& form) {
    m_view.Control<QCheckBox>(ctl::kAlwaysSecurity)->setChecked(form.always);
    m_view.Control<QLineEdit>(ctl::kEdit1)->setText(QString::fromStdString(form.openPassword));
    m_view.Control<QLineEdit>(ctl::kEdit2)
        ->setText(QString::fromStdString(form.openPasswordRepeat));
    m_view.Control<QLineEdit>(ctl::kEdit3)->setText(QString::fromStdString(form.ownerPassword));
    m_view.Control<QLineEdit>(ctl::kEdit4)
        ->setText(QString::fromStdString(form.ownerPasswordRepeat));
    m_view.Control<QCheckBox>(ctl::kOpenRequired)->setChecked(form.openPasswordRequired);
    m_view.Control<QCheckBox>(ctl::kOwnerRequired)->setChecked(form.ownerPasswordRequired);
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        m_view.Control<QCheckBox>(kPermissions[i].controlId)->setChecked(form.permissions[i]);
}

SecurityForm CDialogPDFSecurity::Form() const {
    SecurityForm form;
    form.openPasswordRequired = m_view.Control<QCheckBox>(ctl::kOpenRequired)->isChecked();
    form.ownerPasswordRequired = m_view.Control<QCheckBox>(ctl::kOwnerRequired)->isChecked();
    form.always = m_view.Control<QCheckBox>(ctl::kAlwaysSecurity)->isChecked();
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        form.permissions[i] = m_view.Control<QCheckBox>(kPermissions[i].controlId)->isChecked();
    form.openPassword = m_view.Control<QLineEdit>(ctl::kEdit1)->text().toStdString();
    form.openPasswordRepeat = m_view.Control<QLineEdit>(ctl::kEdit2)->text().toStdString();
    form.ownerPassword = m_view.Control<QLineEdit>(ctl::kEdit3)->text().toStdString();
    form.ownerPasswordRepeat = m_view.Control<QLineEdit>(ctl::kEdit4)->text().toStdString();
    return form;
}

void CDialogPDFSecurity::ApplyEnabling() {
    const SecurityEnabling enabling = SecurityEnablingOf(m_settings);
    m_view.Control<QWidget>(ctl::kEdit1)->setEnabled(enabling.openPasswordEdits);
    m_view.Control<QWidget>(ctl::kEdit2)->setEnabled(enabling.openPasswordEdits);
    m_view.Control<QWidget>(ctl::kEdit3)->setEnabled(enabling.ownerControls);
    m_view.Control<QWidget>(ctl::kEdit4)->setEnabled(enabling.ownerControls);
    for (const Permission& permission : kPermissions)
        m_view.Control<QWidget>(permission.controlId)->setEnabled(enabling.ownerControls);
}

bool CDialogPDFSecurity::eventFilter(QObject* watched, QEvent* event) {
    if (IsFocusMoveWithinDialog(event)) {
        const SecurityForm form = Form();
        const auto warning = watched == m_view.Control<QObject>(ctl::kEdit2)
                                 ? OpenRepeatWarning(form)
                                 : OwnerRepeatWarning(form);
        if (warning) m_services.ShowError(*warning);
    }
    return QDialog::eventFilter(watched, event);
}

void CDialogPDFSecurity::accept() {
    if (const auto error = ApplySecurityOk(m_settings, Form())) {
        m_services.ShowError(*error);
        return;
    }
    QDialog::accept();
}

void CDialogPDFSecurity::reject() {
    ApplySecurityCancel(m_settings);
    QDialog::reject();
}
