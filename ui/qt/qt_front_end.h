// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QApplication>
#include <optional>

#include "app/front_end.h"
#include "platform/cancel_cleanup.h"
#include "ui/qt/progress_window.h"
#include "ui/qt/qt_dialog_services.h"

// The Qt 6 front end: the application object of the toolkit, the desktop's
// dialogs and the options dialog.
class QtFrontEnd : public FrontEnd {
public:
    // The toolkit is given the program's name (argv[0]) and nothing else:
    // the other arguments come from outside (a job's title) and are none of
    // its options, yet on X11 Qt would take "--title TEXT" as the caption of
    // the first window and other words as settings of its own.
    explicit QtFrontEnd(char* programName);

    // True when the toolkit has somewhere to show windows: an X11 or Wayland
    // session, or a platform chosen explicitly (offscreen, for instance).
    static bool HasDisplay();

    ConversionUi& Ui() override { return m_services; }
    void RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                          const JobConversion& convert) override;
    ConversionProgress* Progress() override { return &m_progress; }

private:
    // QApplication keeps these for its whole life.
    int m_toolkitArgc = 1;
    char* m_toolkitArgv[2];
    std::optional<QApplication> m_ownApplication;
    QtDialogServices m_services;
    QtProgressView m_progressView;
    ProgressPresenter m_progress{m_progressView, &CancelRunNow};
};
