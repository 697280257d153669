// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/template_view.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/qt/cool_btn.h"
#include "ui/qt/group_frame.h"
#include "ui/qt/tool_tip_static.h"

namespace {

// Turns a dialog template into Qt widgets. The constructor sets the font, derives the base units
// from its metrics and converts the template's sizes and places to pixels with them; then it
// creates the controls in template order, files those with an id in m_controls, chains the tab
// stops and connects the closing buttons. The dialog owns the widgets as their parent, so the
// pointers in the map are valid only while it lives. SetControlText later writes to such a widget
// according to its actual class.
constexpr int kDialogFontPoints = 8;

QRect ToQRect(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The parent takes ownership of the new widget. A new ControlKind needs a case here, because the
// constructor uses the result without testing for null.
QWidget* CreateControl(const TemplateControl& control, QWidget* parent) {
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(true);
            return button;
        }
        case ControlKind::Button:
            return new QPushButton(text, parent);
        case ControlKind::MenuButton:
            return new CCoolBtn(text, control.id, parent);
        case ControlKind::Label:
            return new QLabel(text, parent);
        case ControlKind::SummaryLabel:
            return new CToolTipStatic(text, parent);
        case ControlKind::GroupBox:
            return new GroupFrame(text, parent);
        case ControlKind::DropDownList: {
            auto* list = new QComboBox(parent);
            for (const char* item : control.items) list->addItem(QString::fromUtf8(item));
            // Adding the first item to an empty combo box selects it; -1 takes that back, so the
            // list shows no choice until one is set.
            list->setCurrentIndex(-1);
            return list;
        }
        case ControlKind::Edit:
        case ControlKind::MaskedEdit: {
            auto* edit = new QLineEdit(text, parent);
            edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (control.kind == ControlKind::MaskedEdit) edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(text, parent);
    }
    return nullptr;
}

// A drop-down list's template height is that of its open list; the closed
// box keeps the height the toolkit gives it.
QRect PlaceOf(const TemplateControl& control, QWidget* widget, const DialogBaseUnits& units) {
    QRect place = ToQRect(DialogToPixels(control.place, units));
    if (control.kind == ControlKind::DropDownList) {
        // Takes the smaller of the two: a template height of 150 pixels with a size hint of 24
        // gives 24, while a template height of 18 stays 18.
        place.setHeight(std::min(place.height(), widget->sizeHint().height()));
    }
    return place;
}

}  // namespace

QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

QFont DialogFont() {
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch: at 96 dpi, also the fallback without a screen, 8 * 96 / 72 = 10.67
    // becomes 11 pixels; at 120 dpi, 13.33 becomes 13.
    font.setPixelSize(qRound(kDialogFontPoints * dpi / 72.0));
    return font;
}

TemplateView::TemplateView(QDialog& dialog, const DialogTemplate& dialogTemplate) {
    const QFont font = DialogFont();
    // Set before any control exists, so that the children inherit it and the size hints read in
    // PlaceOf match the final font.
    dialog.setFont(font);
    dialog.setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    const QFontMetrics metrics(font);
    const DialogBaseUnits units = BaseUnitsFromFont(
        metrics.horizontalAdvance(QString::fromLatin1(kBaseUnitLetters)), metrics.height());
    dialog.setFixedSize(
        ToQRect(DialogToPixels({0, 0, dialogTemplate.width, dialogTemplate.height}, units)).size());

    QWidget* previousTabStop = nullptr;
    std::vector<QWidget*> groupBoxes;
    for (const TemplateControl& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control, &dialog);
        widget->setGeometry(PlaceOf(control, widget, units));
        // Controls with id 0 are created and placed but cannot be looked up: Control() uses at(),
        // which throws std::out_of_range for an id not in the map.
        if (control.id != 0) {
            m_controls[control.id] = widget;
            widget->setObjectName(ControlName(control.id));
        }
        if (control.kind == ControlKind::GroupBox) groupBoxes.push_back(widget);
        if (!IsTabStop(control.kind)) {
            widget->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        widget->setFocusPolicy(Qt::StrongFocus);
        // Each stop is linked to the one before it, so stops A, B, C give the calls A-B and B-C.
        // The first has no predecessor and takes the focus instead.
        if (previousTabStop) {
            QWidget::setTabOrder(previousTabStop, widget);
        } else {
            widget->setFocus();
        }
        previousTabStop = widget;
    }
    // Group boxes only frame their controls; kept behind them.
    for (QWidget* box : groupBoxes) box->lower();

    if (m_controls.contains(ctl::kOk))
        QObject::connect(Control<QPushButton>(ctl::kOk), &QPushButton::clicked, &dialog,
                         &QDialog::accept);
    // Unlike OK, Cancel is looked up without a test, so the template must contain it. Both must be
    // push buttons, since Control() casts without checking.
    QObject::connect(Control<QPushButton>(ctl::kCancel), &QPushButton::clicked, &dialog,
                     &QDialog::reject);
}

// Tries the classes in turn. CToolTipStatic derives from QWidget and not QLabel, so it needs its
// own branch, which also refreshes its tip. Whatever is left is cast unchecked and must be a
// button; a combo box must not be passed here.
void SetControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* summary = qobject_cast<CToolTipStatic*>(control)) {
        summary->SetLabelText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else {
        static_cast<QAbstractButton*>(control)->setText(text);
    }
}
