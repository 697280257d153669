// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <optional>

#include "ui/product_name.h"
#include "ui/progress_presenter.h"

class QLabel;

// The small window that replaces the options dialog while a long job
// converts: the document's title, the pages so far and a Cancel button.
// It lives on the GUI thread, which waits for the toolkit's events while
// Ghostscript runs on a thread of its own.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void ShowTitle(const QString& title);
    void ShowPages(const QString& pages);
    bool CancelRequested() const { return m_cancelRequested; }

    // Closing the window is a cancel as well.
    void reject() override;

private:
    QLabel* m_title;
    QLabel* m_pages;
    bool m_cancelRequested = false;
};

// The window as the progress presenter drives it.
class QtProgressView : public ProgressView {
public:
    void Open(const std::string& title) override;
    void ShowPages(const std::string& pages) override;
    void HandleEvents(ProgressRules::Clock::duration longest) override;
    void Wake() override;
    bool CancelRequested() const override { return m_window && m_window->CancelRequested(); }
    void Close() override { m_window.reset(); }

private:
    std::optional<ProgressWindow> m_window;
    QEventLoop* m_waiting = nullptr;
};
