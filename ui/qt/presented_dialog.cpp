// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/presented_dialog.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "ui/qt/cool_btn.h"
#include "ui/qt/tool_tip_static.h"

namespace {

// A focus change within the dialog, not the window losing activation to a
// message box or another program.
bool IsFocusMoveWithinDialog(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

PresentedDialog::PresentedDialog(QWidget* parent, Qt::WindowFlags flags,
                                 const DialogTemplate& dialogTemplate)
    : QDialog(parent, flags), m_template(dialogTemplate), m_view(*this, dialogTemplate) {
    // The derived class builds its presenter after this constructor, so Presenter() must not be
    // called here; the connections reach it only once events arrive.
    for (const TemplateControl& control : m_template.controls) ConnectControl(control);
}

void PresentedDialog::ConnectControl(const TemplateControl& control) {
    const int id = control.id;
    // OK and Cancel have their own way to the presenter, through accept and reject.
    if (id == 0 || id == ctl::kOk || id == ctl::kCancel) return;
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
            // `clicked` stays silent when code calls setChecked, so filling in a box that way is
            // not taken for a user's click.
            connect(m_view.Control<QAbstractButton>(id), &QAbstractButton::clicked, this,
                    [this, id] { Presenter().OnClicked(id); });
            break;
        case ControlKind::MenuButton:
            // Face and menu items both arrive in OnCommand, which passes their ids on as clicks.
            m_view.Control<CCoolBtn>(id)->m_commandTarget = this;
            break;
        case ControlKind::DropDownList:
            // `activated` reports only the user's choice, not an index set by code.
            connect(m_view.Control<QComboBox>(id), &QComboBox::activated, this,
                    [this, id] { Presenter().OnSelected(id); });
            break;
        case ControlKind::Edit:
        case ControlKind::MaskedEdit:
            m_view.Control<QLineEdit>(id)->installEventFilter(this);
            break;
        default:
            break;
    }
}

bool PresentedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (IsFocusMoveWithinDialog(event)) {
        for (const TemplateControl& control : m_template.controls) {
            // The event carries no control id, so the watched object is looked up among the
            // template's controls.
            if (control.id != 0 && m_view.Control<QObject>(control.id) == watched)
                Presenter().OnFocusLeft(control.id);
        }
    }
    // The event is passed on, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void PresentedDialog::accept() {
    // A false from OnOk keeps the dialog open.
    if (Presenter().OnOk()) QDialog::accept();
}

void PresentedDialog::reject() {
    // QDialog also calls reject for Escape and the close box, so the presenter hears of those too.
    Presenter().OnCancel();
    QDialog::reject();
}

void PresentedDialog::OnCommand(int commandId) {
    Presenter().OnClicked(commandId);
}

std::string PresentedDialog::Text(int id) const {
    QWidget* control = m_view.Control<QWidget>(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    // Asked before the plain QLabel case, because this label gives its text through fullText().
    if (auto* label = qobject_cast<CToolTipStatic*>(control))
        return label->fullText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
    // Whatever is left is taken to be a button, so the id must belong to an edit, a label or a
    // button.
    return m_view.Control<QAbstractButton>(id)->text().toStdString();
}

void PresentedDialog::SetText(int id, const std::string& text) {
    SetControlText(m_view.Control<QWidget>(id), FromUtf8(text));
}

void PresentedDialog::AddMenuItem(int buttonId, int commandId, const std::string& text) {
    m_view.Control<CCoolBtn>(buttonId)->AddMenuItem(commandId, FromUtf8(text));
}

int PresentedDialog::TextWidth(int id, const std::string& text) const {
    // Measured in the control's own font, so the width in pixels holds for that control only.
    return QFontMetrics(m_view.Control<QWidget>(id)->font()).horizontalAdvance(FromUtf8(text));
}
