// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/dialog_services.h"
#include "ui/security_presenter.h"
#include "ui/win32/presented_dialog.h"

// PDF Security on Win32; SecurityPresenter decides what it does.
class CDialogPDFSecurity : public PresentedDialog {
public:
    CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services);

private:
    DialogPresenter& Presenter() override { return m_presenter; }

    SecurityPresenter m_presenter;
};
