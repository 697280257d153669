// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qt_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QTest>
#include <QTimer>

// Gives the dialog tests a repeatable font, an answer to modal dialogs and a window ready for
// keys. A modal call blocks its caller, so WhenModalOpens must be called first: its timer then
// ticks inside the dialog's own event loop.
void UseFixedFonts() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void WhenModalOpens(std::function<void(QWidget* modal)> answer) {
    // Remembered so that a modal dialog already open is not taken for the new one.
    QWidget* const before = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool opened = modal && modal != before && modal->isVisible();
        if (!opened && clock->elapsed() < 5000) return;
        // Stopped before the answer runs, as an answer that spins an event loop would otherwise be
        // ticked again.
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (opened) {
            answer(modal);
        } else {
            QTest::qFail("no modal dialog opened", __FILE__, __LINE__);
        }
    });
    timer->start(10);
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage();
}

bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
