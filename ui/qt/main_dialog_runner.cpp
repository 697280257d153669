// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/main_dialog_runner.h"

#include <QApplication>
#include <optional>

#include "app/scrivanto_app.h"
#include "convert/conversion_run.h"
#include "convert/job_intake.h"
#include "platform/standard_input.h"
#include "ui/qt/qt_dialog_services.h"
#include "ui/qt/scrivanto_dlg.h"

int RunMainDialog(CScrivantoApp& app, int argc, char** argv) {
    int qtArgc = argc;  // the application keeps a reference to it
    std::optional<QApplication> ownApplication;
    if (!QApplication::instance()) ownApplication.emplace(qtArgc, argv);
    // The conversion runs while the dialog is hidden; closing its save
    // dialog must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialogServices services;
    CScrivantoDlg dialog(app.m_settings, services, DecideMode(StandardInputHoldsJob()),
                         [&services](SecurityVariant variant) {
                             JobIntake job(StandardInputSource());
                             RunConversion(variant, job, services);
                         });
    dialog.exec();
    // The button that closed the dialog does not decide the exit code.
    return 0;
}
