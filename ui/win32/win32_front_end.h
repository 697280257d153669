// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/front_end.h"
#include "platform/cancel_cleanup.h"
#include "ui/progress_presenter.h"
#include "ui/win32/progress_window.h"
#include "ui/win32/win32_dialog_services.h"

// The Win32 front end: common controls and COM for the desktop's dialogs
// while it lives, the message boxes and the options dialog.
class Win32FrontEnd : public FrontEnd {
public:
    Win32FrontEnd();
    Win32FrontEnd(const Win32FrontEnd&) = delete;
    Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;
    ~Win32FrontEnd();

    ConversionUi& Ui() override { return m_services; }
    void RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                          const JobConversion& convert) override;
    ConversionProgress* Progress() override { return &m_progress; }

private:
    bool m_comStarted = false;
    Win32DialogServices m_services;
    Win32ProgressView m_progressView;
    ProgressPresenter m_progress{m_progressView, &CancelRunNow};
};
