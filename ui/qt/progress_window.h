// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>
#include <optional>

#include "convert/conversion_progress.h"
#include "ui/product_name.h"
#include "ui/progress_rules.h"

class QLabel;

// The small window that replaces the options dialog while a long job
// converts: the document's title, the pages so far and a Cancel button.
// Ghostscript runs on this (the GUI) thread, so the window stays alive by
// handling the toolkit's events from Continue, at the rules' pace.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void ShowTexts(const QString& title, const QString& pages);
    bool CancelRequested() const { return m_cancelRequested; }

    // Closing the window is a cancel as well.
    void reject() override;

private:
    QLabel* m_title;
    QLabel* m_pages;
    bool m_cancelRequested = false;
};

// Feeds the window from a running conversion.
class QtConversionProgress : public ConversionProgress {
public:
    void Begin(const std::string& title, int totalPages) override;
    bool Continue(int pagesDone) override;
    void End() override;

private:
    std::optional<ProgressRules> m_rules;
    std::optional<ProgressWindow> m_window;
};
