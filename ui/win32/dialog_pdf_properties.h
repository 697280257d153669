// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/properties_presenter.h"
#include "ui/win32/presented_dialog.h"

// Document Properties on Win32; PropertiesPresenter decides what it does.
class CDialogPDFProperties : public PresentedDialog {
public:
    explicit CDialogPDFProperties(ConversionSettings& settings);

private:
    DialogPresenter& Presenter() override { return m_presenter; }

    PropertiesPresenter m_presenter;
};
