// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/progress_window.h"

#include <QApplication>
#include <QTimer>
#include <chrono>

ProgressWindow::ProgressWindow(CommandTarget& target, QWidget* parent)
    : QDialog(parent), m_target(target), m_view(*this, ProgressWindowTemplate()) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

void ProgressWindow::SetText(int id, const std::string& text) {
    SetControlText(m_view.Control<QWidget>(id), QString::fromStdString(text));
}

void ProgressWindow::reject() {
    m_target.OnCommand(ctl::kCancel);
}

void QtProgressView::HandleEvents(ProgressRules::Clock::duration longest) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(longest).count();
    if (milliseconds <= 0) {
        QApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
    m_waiting = &loop;
    loop.exec();
    m_waiting = nullptr;
}

// Queued to the GUI thread, which touches the loop alone; a wake that
// arrives between two waits ends nothing, and the next check of the caller
// finds what it woke for.
void QtProgressView::Wake() {
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            if (m_waiting) m_waiting->quit();
        },
        Qt::QueuedConnection);
}
