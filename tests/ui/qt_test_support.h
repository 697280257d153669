// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QWidget>

#include "ui/qt/template_view.h"

class QDialog;

// The same fonts on every run, so measuring and pixel checks repeat.
void UseFixedFonts();

// Runs `answer` on the next modal dialog that opens (from inside its own
// event loop), so a test never waits on a modal dialog. Fails the test and
// gives up if none opens within five seconds.
void WhenModalOpens(std::function<void(QWidget* modal)> answer);

template <class Widget>
Widget* FindControl(const QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(ControlName(id));
}

// The widget as drawn, at one device pixel per logical pixel.
QImage Grab(QWidget& widget);

// Shows the window and waits until it is active, so keys reach it.
bool ShowActive(QWidget& window);
