// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/scrivanto_app.h"

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/known_folders.h"

int CScrivantoApp::InitInstance(const MainWindowRunner& runMainWindow) {
    InitProgramFolder();
    InitSettingsFolder();
    m_settingsFilePath = m_settingsFolder + "Settings.ini";
    LoadSettings();
    return runMainWindow(*this);
}

bool CScrivantoApp::ExitInstance() {
    return SaveSettings();
}

void CScrivantoApp::InitProgramFolder() {
    m_programFolder = FolderOfPath(RunningProgramPath());
}

// A folder that cannot be created is not reported: the settings then read
// as defaults and the write at exit fails quietly.
void CScrivantoApp::InitSettingsFolder() {
    std::string folder;
    if (auto appData = ApplicationDataFolder()) {
        folder = std::move(*appData);
    } else {
        InitProgramFolder();
        folder = m_programFolder;
    }
    EnsureTrailingSeparator(folder);
    for (const char* level : {"Tavrol", "Scrivanto"}) {
        folder += level;
        if (!PathExists(folder)) CreateFolder(folder);
        folder += kFolderSeparator;
    }
    m_settingsFolder = std::move(folder);
}
