// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <map>

#include <QFont>
#include <QString>

#include "ui/dialog_templates.h"

class QDialog;
class QWidget;

// "Verdana" 8 point where installed, else the closest sans-serif, sized in
// whole pixels for the screen's logical resolution as Windows sizes it.
QFont DialogFont();

// The object name of the control with a template id, for finding it from
// outside its dialog (accessibility tools, tests).
QString ControlName(int id);

// Shows `text` in a template's control: an edit's text, a label's (a summary
// label's tool tip follows), a button's caption.
void SetControlText(QWidget* control, const QString& text);

// The controls of one dialog built from its template, found by id.
class TemplateView {
public:
    // Builds every control of `dialogTemplate` as a child of `dialog`, at
    // its place converted from dialog units with the dialog font, in tab
    // order, and sizes the dialog to the template. Keyboard focus starts on
    // the first tab stop. Buttons 1 and 2, where the template has them,
    // accept and reject the dialog.
    TemplateView(QDialog& dialog, const DialogTemplate& dialogTemplate);

    template <class Widget>
    Widget* Control(int id) const {
        return static_cast<Widget*>(m_controls.at(id));
    }

private:
    std::map<int, QWidget*> m_controls;
};
