// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/dialog_pdf_properties.h"

#include "ui/qt/dialog_flags.h"

// Builds the Document Properties dialog from its template, then lets the presenter fill it from
// the settings.
CDialogPDFProperties::CDialogPDFProperties(ConversionSettings& settings, QWidget* parent)
    : PresentedDialog(parent, kSubDialogFlags, PropertiesDialogTemplate()),
      m_presenter(settings, *this) {
    m_presenter.Show();
}
