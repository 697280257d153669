// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/qt_front_end.h"

#include "ui/qt/scrivanto_dlg.h"

QtFrontEnd::QtFrontEnd(int& argc, char** argv) {
    if (!QApplication::instance()) m_ownApplication.emplace(argc, argv);
    // The conversion runs while the dialog is hidden; closing its save
    // dialog must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void QtFrontEnd::RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                                  const JobConversion& convert) {
    CScrivantoDlg dialog(settings, m_services, mode, convert);
    dialog.exec();
}
