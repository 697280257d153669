// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/dialog_pdf_properties.h"

// Gives the presenter this dialog as its view, after the base is built.
CDialogPDFProperties::CDialogPDFProperties(ConversionSettings& settings)
    : PresentedDialog(PropertiesDialogTemplate()), m_presenter(settings, *this) {}
