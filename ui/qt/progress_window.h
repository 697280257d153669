// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <optional>

#include "ui/progress_presenter.h"
#include "ui/qt/template_view.h"

// The small window that replaces the options dialog while a long job
// converts, built from ProgressWindowTemplate(). It lives on the GUI thread,
// which waits for the toolkit's events while Ghostscript runs on a thread of
// its own.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    // Cancel, Escape and the close box go to `target` as ctl::kCancel.
    explicit ProgressWindow(CommandTarget& target, QWidget* parent = nullptr);

    void SetText(int id, const std::string& text);
    void Enable(int id, bool enabled) { m_view.Control<QWidget>(id)->setEnabled(enabled); }

    // Only tells the target; the window stays until it is closed.
    void reject() override;

private:
    CommandTarget& m_target;
    TemplateView m_view;
};

// The window as the progress presenter drives it.
class QtProgressView : public ProgressView {
public:
    void Open(CommandTarget& target) override { m_window.emplace(target); }
    void Show() override { m_window->show(); }
    void SetText(int id, const std::string& text) override { m_window->SetText(id, text); }
    void Enable(int id, bool enabled) override { m_window->Enable(id, enabled); }
    void HandleEvents(ProgressRules::Clock::duration longest) override;
    void Wake() override;
    void Close() override { m_window.reset(); }

private:
    std::optional<ProgressWindow> m_window;
    QEventLoop* m_waiting = nullptr;
};
