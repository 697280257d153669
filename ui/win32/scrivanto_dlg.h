// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include "app/dialog_mode.h"
#include "convert/conversion_settings.h"
#include "ui/dialog_services.h"
#include "ui/main_dialog_rules.h"
#include "ui/win32/cool_btn.h"
#include "ui/win32/gdi.h"
#include "ui/win32/modal_dialog.h"
#include "ui/win32/tool_tip_static.h"

// The program's main window (template 102): shows the options of the
// settings record, opens the two sub-dialogs and, in job mode, converts the
// waiting job.
class CScrivantoDlg : public CDialog {
public:
    CScrivantoDlg(ConversionSettings& settings, DialogServices& services, DialogMode mode,
                  JobConversion convertJob);

private:
    void OnInitDialog() override;
    void OnOK() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    void BindControls();
    void ShowDescription(int index);
    void ShowFolderRow(const FolderRow& row);
    void OnSaveAsChanged();
    void OnOutputChanged();
    void EditProperties();
    void EditSecurity();
    void OpenFolder();
    void OpenHelp(int command);
    bool PaintMinimised();
    // The white background of the dialog, its labels and open lists.
    bool ColourRequest(UINT message, WPARAM dc, INT_PTR& result) const;
    int Selection(int listId) const;
    void Select(int listId, int index);
    ListSelections Lists() const;

    ConversionSettings& m_settings;
    DialogServices& m_services;
    DialogMode m_mode;
    JobConversion m_convertJob;
    UniqueBrush m_backgroundBrush;
    HICON m_icon;
    CToolTipStatic m_description;
    CToolTipStatic m_propertiesSummary;
    CToolTipStatic m_securitySummary;
    CCoolBtn m_helpButton;
};
