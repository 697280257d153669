// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/dialog_pdf_security.h"

// Passes the services on to the presenter, with this dialog as its view.
CDialogPDFSecurity::CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services)
    : PresentedDialog(SecurityDialogTemplate()), m_presenter(settings, services, *this) {}
