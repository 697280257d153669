// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/scrivanto_dlg.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "ui/qt/dialog_pdf_properties.h"
#include "ui/qt/dialog_pdf_security.h"

namespace {

// Builds the main window from its template, centres it and lets m_presenter fill it; the presenter
// comes back through SubDialogs to run the two modal sub-dialogs, which return true only when
// accepted. The settings and services are held by reference and must outlive the window. With
// CustomizeWindowHint the title bar gets just the buttons listed here, so there is none to
// maximize.
constexpr Qt::WindowFlags kMainDialogFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

// Centres the frame, title bar included: 400x300 on a free area of 1920x1040 at the origin lands
// at (760, 370).
void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

CScrivantoDlg::CScrivantoDlg(ConversionSettings& settings, DialogServices& services,
                             DialogMode mode, JobConversion convertJob, QWidget* parent)
    : PresentedDialog(parent, kMainDialogFlags, MainDialogTemplate()),
      m_settings(settings),
      m_services(services),
      m_presenter(settings, services, mode, std::move(convertJob), *this, *this) {
    // Built in rather than named from an icon theme, which may not be there.
    setWindowIcon(QIcon(QStringLiteral(":/scrivanto/scrivanto.ico")));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    CentreOnScreen(*this);
    // Comes last because the presenter works on this dialog's controls, which the base class has
    // built by now.
    m_presenter.Show();
}

bool CScrivantoDlg::RunPropertiesDialog() {
    CDialogPDFProperties dialog(m_settings, this);
    return dialog.exec() == QDialog::Accepted;
}

bool CScrivantoDlg::RunSecurityDialog() {
    CDialogPDFSecurity dialog(m_settings, m_services, this);
    return dialog.exec() == QDialog::Accepted;
}
