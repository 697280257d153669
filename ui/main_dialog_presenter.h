// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/dialog_mode.h"
#include "settings/conversion_settings.h"
#include "ui/dialog_presenter.h"
#include "ui/dialog_services.h"
#include "ui/dialog_view.h"
#include "ui/main_dialog_rules.h"

// The two sub-dialogs of the main window, as its toolkit runs them.
class SubDialogs {
public:
    // Runs Document Properties or PDF Security modally over the main
    // window on the same settings record; true when the user chose OK.
    virtual bool RunPropertiesDialog() = 0;
    virtual bool RunSecurityDialog() = 0;

protected:
    ~SubDialogs() = default;
};

// The program's main window (template 102): the four lists act at once,
// Edit opens a sub-dialog and refreshes its summary, the Help button's face
// and menu open their addresses, and OK (in job mode) converts the job.
class MainDialogPresenter : public DialogPresenter {
public:
    MainDialogPresenter(ConversionSettings& settings, DialogServices& services, DialogMode mode,
                        JobConversion convertJob, DialogView& view, SubDialogs& subDialogs);

    void Show() override;
    void OnClicked(int id) override;
    void OnSelected(int id) override;
    bool OnOk() override;

private:
    void ShowDescription(int index);
    void ShowFolderRow(const FolderRow& row);
    void ShowPropertiesSummary();
    void ShowSecuritySummary();
    void OnSaveAsChanged();
    void OnCompatibilityChanged();
    void ShowCompatibilityNote();
    void OpenFolder();
    void OpenHelp(int command);
    ListSelections Lists() const;

    ConversionSettings& m_settings;
    DialogServices& m_services;
    DialogMode m_mode;
    JobConversion m_convertJob;
    DialogView& m_view;
    SubDialogs& m_subDialogs;
    bool m_okTaken = false;
};
