// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/qt_front_end.h"

#include "ui/product_name.h"
#include "ui/qt/scrivanto_dlg.h"

QtFrontEnd::QtFrontEnd(char* programName) : m_toolkitArgv{programName, nullptr} {
    if (!QApplication::instance()) m_ownApplication.emplace(m_toolkitArgc, m_toolkitArgv);
    // The window class (the application name) and the Wayland app id (the
    // desktop file name) tie the windows to scrivanto.desktop.
    QGuiApplication::setApplicationName(QString::fromUtf8(kProductName));
    QGuiApplication::setDesktopFileName(QStringLiteral("scrivanto"));
    // The conversion runs while the dialog is hidden; closing its save
    // dialog must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

bool QtFrontEnd::HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable)) return true;
    return false;
}

void QtFrontEnd::RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                                  const JobConversion& convert) {
    CScrivantoDlg dialog(settings, m_services, mode, convert);
    dialog.exec();
}
