// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/dialog_services.h"
#include "ui/qt/presented_dialog.h"
#include "ui/security_presenter.h"

// PDF Security on Qt; SecurityPresenter decides what it does.
class CDialogPDFSecurity : public PresentedDialog {
    Q_OBJECT

public:
    CDialogPDFSecurity(ConversionSettings& settings, DialogServices& services,
                       QWidget* parent = nullptr);

protected:
    DialogPresenter& Presenter() override { return m_presenter; }

private:
    SecurityPresenter m_presenter;
};
