// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/progress_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent), m_title(new QLabel(this)), m_pages(new QLabel(this)) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QString::fromUtf8(kProductName));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_title->setObjectName(QStringLiteral("ProgressTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setMinimumWidth(320);
    m_pages->setObjectName(QStringLiteral("ProgressPages"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::ShowTitle(const QString& title) {
    m_title->setText(title);
}

void ProgressWindow::ShowPages(const QString& pages) {
    m_pages->setText(pages);
}

void ProgressWindow::reject() {
    m_cancelRequested = true;
    m_pages->setText(QString::fromStdString(ProgressRules::CancellingText()));
}

void QtProgressView::Open(const std::string& title) {
    m_window.emplace();
    m_window->ShowTitle(QString::fromStdString(title));
    m_window->show();
}

void QtProgressView::ShowPages(const std::string& pages) {
    m_window->ShowPages(QString::fromStdString(pages));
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
