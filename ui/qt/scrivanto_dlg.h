// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>

#include "convert/conversion_settings.h"
#include "ui/command_target.h"
#include "ui/main_dialog_rules.h"
#include "ui/qt/template_view.h"

class DialogServices;
class QComboBox;

// The program's main window: shows the options of the settings record,
// opens the two sub-dialogs and, in job mode, converts the waiting job.
class CScrivantoDlg : public QDialog, public CommandTarget {
    Q_OBJECT

public:
    CScrivantoDlg(ConversionSettings& settings, DialogServices& services, DialogMode mode,
                  JobConversion convertJob, QWidget* parent = nullptr);

    // Button 1: "Create PDF" or "Save".
    void accept() override;
    // The Help button's face and its menu commands.
    void OnCommand(int commandId) override;

private:
    void ShowDescription(int index);
    void ShowFolderRow(const FolderRow& row);
    void OnSaveAsChanged(int selection);
    void OnOutputChanged(int selection);
    void EditProperties();
    void EditSecurity();
    void OpenFolder();
    ListSelections Lists() const;

    ConversionSettings& m_settings;
    DialogServices& m_services;
    DialogMode m_mode;
    JobConversion m_convertJob;
    TemplateView m_view;
};
