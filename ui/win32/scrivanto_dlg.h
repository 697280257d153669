// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include "app/dialog_mode.h"
#include "settings/conversion_settings.h"
#include "ui/dialog_services.h"
#include "ui/main_dialog_presenter.h"
#include "ui/win32/gdi.h"
#include "ui/win32/presented_dialog.h"

// The program's main window (template 102) on Win32: white, with icon 128,
// topmost and brought to the foreground; MainDialogPresenter decides what
// it does.
class CScrivantoDlg : public PresentedDialog, public SubDialogs {
public:
    CScrivantoDlg(ConversionSettings& settings, DialogServices& services, DialogMode mode,
                  JobConversion convertJob);

    bool RunPropertiesDialog() override;
    bool RunSecurityDialog() override;

private:
    DialogPresenter& Presenter() override { return m_presenter; }
    void SetUpWindow() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    bool PaintMinimised();
    // The white background of the dialog, its labels and open lists.
    bool ColourRequest(UINT message, WPARAM dc, INT_PTR& result) const;

    ConversionSettings& m_settings;
    DialogServices& m_services;
    MainDialogPresenter m_presenter;
    UniqueBrush m_backgroundBrush;
    HICON m_icon;
};
