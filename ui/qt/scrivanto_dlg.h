// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/main_dialog_presenter.h"
#include "ui/qt/presented_dialog.h"

class DialogServices;

// The program's main window on Qt: white, with the program's icon, centred
// and above other windows; MainDialogPresenter decides what it does.
class CScrivantoDlg : public PresentedDialog, public SubDialogs {
    Q_OBJECT

public:
    CScrivantoDlg(ConversionSettings& settings, DialogServices& services, DialogMode mode,
                  JobConversion convertJob, QWidget* parent = nullptr);

    bool RunPropertiesDialog() override;
    bool RunSecurityDialog() override;

protected:
    DialogPresenter& Presenter() override { return m_presenter; }

private:
    ConversionSettings& m_settings;
    DialogServices& m_services;
    MainDialogPresenter m_presenter;
};
