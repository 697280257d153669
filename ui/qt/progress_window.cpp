// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/progress_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

void ProgressWindow::ShowTexts(const QString& title, const QString& pages) {
    m_title->setText(title);
    m_pages->setText(pages);
}

void ProgressWindow::reject() {
    m_cancelRequested = true;
    m_pages->setText(QStringLiteral("Cancelling\u2026"));
}

void QtConversionProgress::Begin(const std::string& title, int totalPages) {
    m_rules.emplace(title, totalPages, ProgressRules::Clock::now());
}

bool QtConversionProgress::Continue(int pagesDone) {
    if (!m_rules || !m_rules->RefreshDue(ProgressRules::Clock::now())) {
        return !m_window || !m_window->CancelRequested();
    }
    if (!m_window) {
        m_window.emplace();
        m_window->ShowTexts(QString::fromStdString(m_rules->TitleText()), {});
        m_window->show();
    }
    if (!m_window->CancelRequested())
        m_window->ShowTexts(QString::fromStdString(m_rules->TitleText()),
                            QString::fromStdString(m_rules->PagesText(pagesDone)));
    QApplication::processEvents();
    return !m_window->CancelRequested();
}

void QtConversionProgress::End() {
    m_window.reset();
    m_rules.reset();
}
