// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/dialog_pdf_security.h"

#include "ui/qt/dialog_flags.h"

// Builds the PDF Security dialog from its template before the presenter, which is handed the
// dialog as its view, shows the settings.
CDialogPDFSecurity::CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services,
                                       QWidget* parent)
    : PresentedDialog(parent, kSubDialogFlags, SecurityDialogTemplate()),
      m_presenter(settings, services, *this) {
    m_presenter.Show();
}
